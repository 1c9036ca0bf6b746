#pragma once

#include "data/platform/environment.h"
#include "data/providers/app_container.h"
#include "fake_window_manager.h"
#include "generous_waits.h"
#include "platform_fakes.h"
#include "scripted_dialog_opener.h"
#include "scripted_dialog_presenter.h"
#include "temp_folders.h"
#include "toast_recorder.h"

#include <QStringList>
#include <QTextDocument>

#include <memory>

// One test's world, for the length of a scope: temporary user folders, a fake window, a toast
// recorder, a scripted dialog presenter, a scripted opener of the awaited dialogs, fakes of the
// file picker, the file opener and the process launcher, and a fresh root container, installed in
// the Environment as the program's start-up would, as is the gate on what text documents load.
// When it ends it puts back the seams, the root container and the resource provider it found,
// forgets the run's caches (language texts, response cache), and fails the running test when the
// test left state behind: a signed-in user or tenant, a root container or seams other than its
// own, a scripted dialog answer that no dialog took. A test that signs in signs out (signOut())
// before it ends.
class TestEnvironment
{
public:
    TestEnvironment();
    ~TestEnvironment();
    TestEnvironment(const TestEnvironment&) = delete;
    TestEnvironment& operator=(const TestEnvironment&) = delete;

    AppContainer& container() { return *m_container; }
    TempUserFolders& folders() { return m_folders; }
    FakeWindowManager& window() { return m_window; }
    ToastRecorder& toasts() { return m_toasts; }
    ScriptedDialogPresenter& dialogs() { return m_dialogs; }
    // Answers the dialogs that the code under test opens and awaits (openAndAwaitResult).
    ScriptedDialogOpener& dialogOpener() { return m_dialogOpener; }
    FakeFilePicker& filePicker() { return m_filePicker; }
    FakeFileOpener& fileOpener() { return m_fileOpener; }
    FakeProcessLauncher& processLauncher() { return m_processLauncher; }

    // Shows the PDFs with `pages` (none by default: a suite that shows PDFs links the PDF pages and
    // installs them here), kept alive by the caller while this environment lives.
    void installPdfPages(PdfPagesFactory* pages);
    // Makes the form tabs' pages with `pages` (none by default), kept alive by the caller while
    // this environment lives.
    void installFormPages(FormPageFactory* pages);

    // Forgets the signed-in user and tenant of the root container's session.
    void signOut();

    // What the test has left behind so far, in words; empty when nothing.
    QStringList leftovers() const;

private:
    QTextDocument::ResourceProvider m_previousResources;
    PlatformSeams m_previousSeams;
    AppContainer* m_previousRoot;
    TempUserFolders m_folders { TempUserFolders::Install::no };
    FakeWindowManager m_window;
    ToastRecorder m_toasts;
    ScriptedDialogPresenter m_dialogs;
    ScriptedDialogOpener m_dialogOpener;
    FakeFilePicker m_filePicker;
    FakeFileOpener m_fileOpener;
    FakeProcessLauncher m_processLauncher;
    PlatformSeams m_seams;
    std::unique_ptr<AppContainer> m_container;
};
