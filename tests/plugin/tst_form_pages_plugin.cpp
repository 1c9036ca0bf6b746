// The program shows its form pages through a plugin that it loads when a first page is asked for.
// This suite is built as the program is (the core library shared, the web engine not linked), so
// what it loads is what the program loads.

#include "app/form_pages_loader.h"
#include "log_capture.h"
#include "temp_folders.h"
#include "test_registry.h"

#include <QCoreApplication>
#include <QOpenGLContext>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

namespace {
const TestRegistry::BeforeApplication pluginSuiteStart([] {
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
});
} // namespace

class TestFormPagesPlugin : public QObject
{
    Q_OBJECT

private slots:
    // A page made by the plugin loads, what it posts reaches the program's own connections and
    // what it logs the program's own log: the plugin shares the core library's page class and log
    // with the program rather than carrying a copy of them. The program
    // starts without the shared graphics context the web engine renders through (on a desktop it
    // would start the graphics driver in every run); the plugin makes it before the engine starts,
    // which reads it without checking it exists.
    void pluginPagesLoadAndPostToTheProgram()
    {
        QVERIFY(!QOpenGLContext::globalShareContext());
        const TempUserFolders folders;
        const LogCapture log;
        FormPagesLoader loader(QStringLiteral(AUMIRA_WEB_PLUGIN_DIR));
        QCOMPARE(FormPageFactory::instance(), &loader);
        QWidget host;
        FormPage* page = loader.create(&host);
        QVERIFY(page);
        QVERIFY(page->metaObject()->inherits(&FormPage::staticMetaObject));
        QVERIFY(QOpenGLContext::globalShareContext());
        auto* column = new QVBoxLayout(&host);
        column->addWidget(page->widget());
        host.resize(400, 300);
        host.show();
        QSignalSpy loaded(page, &FormPage::loadFinished);
        QSignalSpy posted(page, &FormPage::messagePosted);
        page->load(QStringLiteral("<html><body><p>Bonjour</p></body></html>"));
        QTRY_COMPARE_WITH_TIMEOUT(loaded.count(), 1, 60000);
        QVERIFY(loaded.first().first().toBool());
        page->runScript(QStringLiteral("window.chrome.webview.postMessage({\"k\": \"v\"});"));
        QTRY_COMPARE_WITH_TIMEOUT(posted.count(), 1, 30000);
        QCOMPARE(posted.first().first().toString(), QStringLiteral("{\"k\":\"v\"}"));
        page->runScript(QStringLiteral("window.location.href = 'https://example.invalid/';"));
        QTRY_VERIFY_WITH_TIMEOUT(
            log.count(QStringLiteral("Navigation refusée depuis un formulaire")) > 0, 30000);
    }

    // Without the plugin the form tabs get no page, and the log says why.
    void missingPluginGivesNoPage()
    {
        const TempUserFolders folders;
        const LogCapture log;
        QTemporaryDir empty;
        FormPagesLoader loader(empty.path());
        QObject owner;
        QVERIFY(!loader.create(&owner));
        QVERIFY(!loader.create(&owner));
        // Tried once: the second page asked for does not try again.
        QCOMPARE(log.count(QStringLiteral("Les formulaires ne peuvent pas s'afficher")), 1);
    }
};

AUMIRA_TEST(TestFormPagesPlugin)
#include "tst_form_pages_plugin.moc"
