/*
 * Builds the world a test runs in and takes it down again. The constructor saves what it is about
 * to replace, then points the seams at this object's own fakes and installs them with a new root
 * container. The two install methods add a page factory to the same seams and install them again.
 * The destructor first compares the Environment with what was installed, and only then puts the
 * saved state back.
 */
#include "test_environment.h"

#include "data/providers/signed_in_session.h"
#include "presentation/kit/text_resource_gate.h"
#include "utils/helper.h"

#include <QTest>

TestEnvironment::TestEnvironment()
    : m_previousResources(QTextDocument::defaultResourceProvider())
    , m_previousSeams(Environment::current().seams())
    , m_previousRoot(appContainerRef())
    , m_container(std::make_unique<AppContainer>())
{
    Environment& environment = Environment::current();
    m_seams.userFolders = &m_folders;
    m_seams.windowManager = &m_window;
    m_seams.toastHost = &m_toasts;
    m_seams.dialogs = &m_dialogs;
    m_seams.dialogOpener = &m_dialogOpener;
    m_seams.filePicker = &m_filePicker;
    m_seams.fileOpener = &m_fileOpener;
    m_seams.processLauncher = &m_processLauncher;
    environment.installSeams(m_seams);
    environment.languageTexts() = LanguageTexts();
    environment.closeResponseCache();
    environment.setRootContainer(m_container.get());
    TextResourceGate::install();
}

void TestEnvironment::installPdfPages(PdfPagesFactory* pages)
{
    // Kept in m_seams as well as installed, because leftovers() compares the installed seams with
    // m_seams.
    m_seams.pdfPages = pages;
    Environment::current().installSeams(m_seams);
}

void TestEnvironment::installFormPages(FormPageFactory* pages)
{
    m_seams.formPages = pages;
    Environment::current().installSeams(m_seams);
}

TestEnvironment::~TestEnvironment()
{
    // Taken first: the lines below overwrite the root container and seams that leftovers()
    // examines.
    const QStringList left = leftovers();
    Environment& environment = Environment::current();
    // Done before m_container is reset, so that the Environment does not point at a destroyed
    // container.
    environment.setRootContainer(m_previousRoot);
    environment.installSeams(m_previousSeams);
    environment.languageTexts() = LanguageTexts();
    environment.closeResponseCache();
    m_container.reset();
    QTextDocument::setDefaultResourceProvider(m_previousResources);
    if (!left.isEmpty()) {
        const QByteArray message = "The test left state behind: " + left.join(u", ").toUtf8();
        QTest::qFail(message.constData(), __FILE__, __LINE__);
    }
}

void TestEnvironment::signOut()
{
    m_container->signedInSession()->clear();
}

QStringList TestEnvironment::leftovers() const
{
    QStringList left;
    const Environment& environment = Environment::current();
    if (environment.rootContainer() != m_container.get())
        left << QStringLiteral("another root container");
    if (m_container->signedInSession()->isSignedIn())
        left << QStringLiteral("a signed-in user or tenant");
    PlatformSeams installed = environment.seams();
    // Copying our own host over the installed one makes that field equal, so only the other seams
    // can differ.
    installed.toastHost = m_seams.toastHost; // the message area of a view registers itself
    if (!(installed == m_seams))
        left << QStringLiteral("other platform seams");
    if (m_dialogOpener.pendingAnswers() > 0)
        left << QStringLiteral("a dialog answer that no dialog took");
    return left;
}
