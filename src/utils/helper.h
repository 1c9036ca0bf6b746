#pragma once

#include "utils/pure_helper.h"

#include <QList>
#include <QString>

#include <QCoro/QCoroTask>

#include <utility>

class AppContainer;
class User;

// The program's common static routines, split by topic over helper_*.cpp files. The pure ones
// (dates, colours, binary contents, themes) come from PureHelper; those declared here read the
// program's state (the settings, the signed-in session, the language) through the environment.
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

    // ---- Translations (helper_translations.cpp) ----
    // Reads the language file ":/assets/lang_<code>.properties" into the cache, unless its texts
    // are cached already or being read. Never fails: a file that cannot be read is logged and
    // leaves an empty map, so the next lookup in that language tries again.
    static QCoro::Task<> loadLanguageProperties(QString code);
    // The text of `key` in the current language: the language file (its loading is started when
    // it is not cached yet), else the built-in fallback table, else the key itself. Empty for an
    // empty key.
    static QString getTraduction(const QString& key);
    // The current language code: the locale holder's language once the root container exists,
    // else the default locale's language.
    static QString language();
    // Forgets every cached language, so that a test can start afresh.
    static void resetLanguageCacheForTests();

    // ---- Files (helper_files.cpp) ----
    // The full path of `fileName` in the export folder: the setting "myDocumentsFolder" (created
    // with its parents when missing), else the user's downloads folder, else the documents folder.
    // A configured folder that cannot be had is logged and replaced by the fallbacks. The name is
    // put in its safe form first (safeExportFileName), so the path always lies in that folder.
    static QCoro::Task<QString> getExportPath(QString fileName);

    // ---- Server (helper_server.cpp) ----
    // The built-in server address, used until the settings name another.
    static QString defaultBaseUrl();
    // The base address of every server call, read anew by each call: the setting "api.baseUrl"
    // of the root container's settings holder, or the built-in address while there is no root
    // container or no loaded settings. Throws AppException with the holder's failure when it
    // failed before holding any value.
    static QString baseUrl();
    // The same, read from `container`'s settings holder (the built-in address without one).
    static QString baseUrl(AppContainer* container);
    // The fixed map from a record's class name to its server table, in its order.
    static const QList<std::pair<QString, QString>>& classNameTable();
};
