#pragma once

#include "data/models/core_export.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <memory>

class DialogOpener;
class DialogPresenter;
class FileOpener;
class FilePicker;
class FormPageFactory;
class KeyValueStore;
class PdfPagesFactory;
class ProcessLauncher;
class ToastHost;
class UserFolders;
class WindowManager;

// The platform's stand-ins, installed together in one place: by StartUp for the program, by
// TestEnvironment for a test. None is owned; whoever installs one keeps it alive while installed.
struct PlatformSeams
{
    // The user's folders; null: the platform's standard folders.
    const UserFolders* userFolders = nullptr;
    // The desktop window; null: there is no window (the data layer never needs one).
    WindowManager* windowManager = nullptr;
    // Where toasts appear; null: nowhere (the window's message area registers itself).
    ToastHost* toastHost = nullptr;
    // The modal dialogs; null: none can be shown.
    DialogPresenter* dialogs = nullptr;
    // Opens the dialogs awaited through openAndAwaitResult; null: they open window-modal as the
    // toolkit opens them.
    DialogOpener* dialogOpener = nullptr;
    // Choosing a file, opening one with the system's handler, starting a process; null: none.
    FilePicker* filePicker = nullptr;
    FileOpener* fileOpener = nullptr;
    ProcessLauncher* processLauncher = nullptr;
    // The web pages of the form tabs; null: the form tabs show no page.
    FormPageFactory* formPages = nullptr;
    // The pages of the PDF documents shown; null: no PDF can be shown.
    PdfPagesFactory* pdfPages = nullptr;

    bool operator==(const PlatformSeams&) const = default;
};

// The texts of the language files read so far, shared by every container of the run.
struct LanguageTexts
{
    // Per language, the texts of its file; an empty map for a file that failed to load.
    QHash<QString, QHash<QString, QString>> byLanguage;
    // The languages whose file is being read.
    QSet<QString> loading;
};

// What one run shares beyond its state containers: the root container, the platform seams and
// the process-wide caches (the language texts and the response cache). It is the program's one
// global object: code that is not a view and has no container reaches these here and nowhere
// else, and a test puts the whole of it back with reset() (see TestEnvironment).
class AUMIRA_CORE_EXPORT Environment
{
public:
    static Environment& current();

    // The root view's state container (appContainerRef gives it its type); null until the root
    // view is built. Not owned: a destroyed container reads as null.
    QObject* rootContainer() const;
    void setRootContainer(QObject* container);

    const PlatformSeams& seams() const { return m_seams; }
    // Installs every seam at once; answers the seams it replaces, for restoring them.
    PlatformSeams installSeams(const PlatformSeams& seams);
    // Registers (or, with null, forgets) the message area of the window as it comes and goes.
    void setToastHost(ToastHost* host) { m_seams.toastHost = host; }

    LanguageTexts& languageTexts() { return m_languageTexts; }

    // The response cache opened at start-up; null until one is opened. It is closed before Qt's
    // SQL layer goes at the end of the program.
    KeyValueStore* responseCache() const { return m_responseCache.get(); }
    void setResponseCache(std::unique_ptr<KeyValueStore> store);
    void closeResponseCache();
    // The folder where the response cache is to open when first needed; empty when none waits.
    QString responseCacheFolder() const { return m_responseCacheFolder; }
    void setResponseCacheFolder(const QString& folder) { m_responseCacheFolder = folder; }

    // Back to the state of a fresh run: no root container, the platform's own seams, no cached
    // texts, no response cache (nor one waiting to open).
    void reset();

    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;

private:
    Environment();
    ~Environment();

    QPointer<QObject> m_root;
    PlatformSeams m_seams;
    LanguageTexts m_languageTexts;
    std::unique_ptr<KeyValueStore> m_responseCache;
    QString m_responseCacheFolder;
};
