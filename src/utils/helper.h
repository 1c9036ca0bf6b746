#pragma once

#include "data/models/pure_helper.h"
#include "utils/time_settings.h"

#include <QList>
#include <QString>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

#include <utility>

class AppContainer;
class Entity;
class QObject;
struct FormInfo;
class DayTemplate;
class User;
enum class ToasterColor;

// The program's common static routines, split by topic over helper_*.cpp files. The pure ones
// (dates, colours, binary contents, themes, server tables) come from PureHelper; those declared
// here read the program's state (the settings, the signed-in session, the language) through the
// environment.
class Helper : public PureHelper
{
public:
    Helper() = delete;

    // ---- Settings file (helper_settings.cpp) ----
    // The full path of "properties.json" in the folder "AumiraOne" of the user's documents; the
    // folder is created when missing. Throws AppException when the folder cannot be had.
    static QCoro::Task<QString> propertyFile();

    // ---- Signed-in user (helper_session.cpp) ----
    // These read the root container's SignedInSession. Without a root container nobody is signed
    // in: the placeholder of tenant 0 is answered and setConnectedUser throws std::logic_error.
    // The user the client works for: server saves, the activity log and the screens read its id
    // and login name. userTous() until the login window sets it; logging off keeps it.
    static const User& connectedUser();
    // Called by the login window only.
    static void setConnectedUser(const User& user);
    // The placeholder "Tous" standing for all professionals together: made on first use, with
    // the tenant of that moment, and kept for the session.
    static const User& userTous();
    // Whether the signed-in user holds `right`. The main window's menus ask this, never the
    // agenda's user (userProvider), which follows the professional chosen in the agenda.
    static bool connectedUserHasPermission(const QString& right);

    // ---- Login-time rule (helper_login_rule.cpp) ----
    // 1 to 7 for "monday" to "sunday" in any letter case, exactly (no trimming); 0 otherwise.
    static int dayNameToTarselWeekday(const QString& name);
    // Whether `user` may sign in now: always when its days or hours are absent; otherwise when
    // today is one of its days and the time lies in its window, both bounds included. A window
    // whose end is before its start ("22:00" to "06:00") crosses midnight. Unreadable hours
    // refuse. Never fails.
    static bool isLoginPermitted(const User& user);
    static bool isLoginPermitted(const User& user, const QDateTime& now);

    // ---- Password cipher (helper_password.cpp) ----
    // The Base64 text of `password` enciphered with AES-128-CBC and PKCS#7 padding under the
    // installation's password key (see PasswordKey), used as key and initialisation vector;
    // the empty text for an empty password. Throws AppException when the key is missing or
    // is not 16 ASCII characters.
    static QString encryptPassword(const QString& password);

    // ---- Busy overlay (helper_spinner.cpp) ----
    // Shows (or hides) the full-window busy overlay of `container` with `message`, in black.
    static void showSpinner(AppContainer* container, bool visible, const QString& message = {});

    // ---- Translations (helper_translations.cpp) ----
    // Reads the language file ":/assets/lang_<code>.properties" into the cache, unless its texts
    // are cached already or being read. Never fails: a file that cannot be read is logged and
    // leaves an empty map, so the next lookup in that language tries again.
    static QCoro::Task<> loadLanguageProperties(QString code);
    // The text of `key` in the current language: the language file (its loading is started when
    // it is not cached yet), else the built-in fallback table, else the key itself. Empty for an
    // empty key.
    static QString getTraduction(const QString& key);
    // The same in `language`, whatever the window's language.
    static QString getTraductionIn(const QString& key, const QString& language);
    // The current language code: the locale holder's language once the root container exists,
    // else the default locale's language.
    static QString language();
    // The language code of `container`'s locale holder; the default locale's language without a
    // container.
    static QString languageOf(AppContainer* container);
    // Forgets every cached language, so that a test can start afresh.
    static void resetLanguageCacheForTests();

    // ---- Feedback (helper_feedback.cpp) ----
    // Shows a toast of `kind` in the window's message area for `durationSeconds` seconds. Dropped
    // silently while no message area is registered (before the window is built, in a test without
    // a recorder).
    static void showToaster(ToasterColor kind, const QString& text, int durationSeconds = 4);
    // The same as a bar across the bottom of the window whose button `actionLabel` runs
    // `action`; with `durationSeconds` 0 the bar stays until it is used or dismissed. Answers the
    // bar's name (ToastHost::ActionToastId), 0 while no message area is registered.
    static quint64 showSnackBar(ToasterColor kind, const QString& text, int durationSeconds,
        const QString& actionLabel, std::function<void()> action);
    // Takes away the bar named `bar` if it is still on show; a bar shown after it stays.
    static void hideSnackBar(quint64 bar);

    // ---- Agenda (helper_agenda.cpp) ----
    // The window and slot length of the agenda over the given day templates. Without a list:
    // 22:00 to 06:00 in 15 minutes, an empty window. Otherwise the slot length of the first
    // template asking for another than 15 minutes, and the window from the earliest start to the
    // latest end of the templates, at least one hour long. Throws FormatError when a template's
    // start or end is not two whole numbers separated by ":".
    static TimeSettings calculateTimeSettings(const std::optional<QList<DayTemplate>>& templates);

    // ---- Files (helper_files.cpp) ----
    // The full path of `fileName` in the export folder: the setting "myDocumentsFolder", else the
    // user's downloads folder, else the documents folder, each created with its parents when
    // missing. A folder that cannot be had is logged and replaced by the next. The name is
    // put in its safe form first (safeExportFileName), so the path always lies in that folder.
    static QCoro::Task<QString> getExportPath(QString fileName);
    // The same with the settings of `container` (none: the user's folders only).
    static QCoro::Task<QString> getExportPathOf(AppContainer* container, QString fileName);
    // Where the file picker opens: the export folder of the setting "myDocumentsFolder" of
    // `container` when it names a folder that exists, else the user's documents folder.
    static QString filePickerFolderOf(AppContainer* container);
    // Opens the file at the full `path` with the system's handler (FileOpener). Throws
    // AppException "Impossible d'ouvrir le fichier : " + path when the system does not open it.
    static QCoro::Task<> openFile(QString path);
    // Lets the user pick one image (FilePicker) and answers its bytes, shrunk by
    // ImageOptimizer when it is large; none when nothing was picked or the file had no content.
    // Never fails on a picked file: trouble while shrinking is logged and the picked bytes
    // answered.
    static QCoro::Task<std::optional<QByteArray>> pickImage();

    // ---- Questions (helper_dialogs.cpp) ----
    // The theme's primary colour, as the window's palette holds it.
    static QColor primaryColor();
    // The plain alert question through the installed dialog presenter; true only when the user
    // confirms. Answers false at once, asking nothing, when `context` is gone (null).
    static QCoro::Task<bool> showConfirmationDialog(QObject* context, QString message,
        QString title, QString confirmLabel = QStringLiteral("Confirmer"),
        std::optional<QColor> confirmColor = std::nullopt);
    // Edits the name, description and note of a form or document, and its active flag (`active`
    // at first). The values as typed, nothing trimmed, or none when the user cancels.
    static QCoro::Task<std::optional<FormInfo>> showEditDialog(
        QObject* context, QString description, QString name, QString note, bool active = true);

    // ---- Tabs (helper_tabs.cpp) ----
    // Opens the tab of a contact, company or product in `container`'s tab strip, or activates it
    // when it is open already. Its id is the record's class name, "_" and its id (Contact_12).
    static void openTab(AppContainer& container, std::shared_ptr<const Entity> record);

    // ---- Server (helper_server.cpp) ----
    // The built-in server address, used until the settings name another.
    static QString defaultBaseUrl();
    // The base address of every server call, read anew by each call: the setting "api.baseUrl"
    // of the root container's settings holder, or the built-in address while there is no root
    // container or no loaded settings. Throws AppException with the holder's failure when it
    // failed before holding any value.
    static QString baseUrl();
    // The same, read from `container`'s settings holder (the built-in address for none): the
    // services and the login client read their own container's at each request.
    static QString baseUrl(AppContainer* container);
};
