// The program shows its form pages through a plugin that it loads when a first page is asked for.
// This suite is built as the program is (the core library shared, the web engine not linked), so
// what it loads is what the program loads.

#include "app/form_pages_loader.h"
#include "log_capture.h"
#include "network_watch.h"
#include "temp_folders.h"
#include "test_registry.h"

#include <QCoreApplication>
#include <QHostInfo>
#include <QLabel>
#include <QNetworkDatagram>
#include <QOpenGLContext>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QUdpSocket>
#include <QVBoxLayout>
#include <QWidget>

namespace {
const TestRegistry::BeforeApplication pluginSuiteStart([] {
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
});
// A page of `loader` filling `host`, shown; none when the plugin makes none.
FormPage* shownPage(FormPagesLoader& loader, QWidget& host)
{
    FormPage* page = loader.create(&host);
    if (!page)
        return nullptr;
    // The web engine of a sanitized build on a loaded machine takes far longer than a user's
    // twenty seconds to show a page.
    page->setLoadDeadline(std::chrono::milliseconds(TestWaits::heavyReceiptMs));
    auto* column = new QVBoxLayout(&host);
    column->addWidget(page->widget());
    host.show();
    return page;
}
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
        page->setLoadDeadline(std::chrono::milliseconds(TestWaits::heavyReceiptMs));
        QVERIFY(QOpenGLContext::globalShareContext());
        auto* column = new QVBoxLayout(&host);
        column->addWidget(page->widget());
        host.resize(400, 300);
        host.show();
        QSignalSpy loaded(page, &FormPage::loadFinished);
        QSignalSpy posted(page, &FormPage::messagePosted);
        page->load(QStringLiteral("<html><body><p>Bonjour</p></body></html>"));
        QTRY_COMPARE_WITH_TIMEOUT(loaded.count(), 1, TestWaits::heavyReceiptMs);
        QVERIFY(loaded.first().first().toBool());
        page->runScript(QStringLiteral("window.chrome.webview.postMessage({\"k\": \"v\"});"));
        QTRY_COMPARE_WITH_TIMEOUT(posted.count(), 1, TestWaits::heavyReceiptMs);
        QCOMPARE(posted.first().first().toString(), QStringLiteral("{\"k\":\"v\"}"));
        page->runScript(QStringLiteral("window.location.href = 'https://example.invalid/';"));
        QTRY_VERIFY_WITH_TIMEOUT(
            log.count(QStringLiteral("Navigation refusée depuis un formulaire")) > 0, 30000);
    }

    // A template reaches nothing outside its page by the ways the request blocking does not
    // see: peer connections (STUN over UDP, TURN over TCP, to an address or to a name) and
    // connections opened ahead of need. Every frame holds a working peer connection, however the
    // page reaches it (the page itself, frames in the markup or in a shadow root, frames appended
    // or pasted in, a frame's global through its Function constructor): the engine below the page
    // leaves it nowhere to go. Local listeners hear nothing, and a watch on this process sees no
    // name looked up and no packet sent; the engine's switches do not outlast its start, so that
    // a process the program starts does not inherit them.
    void templatesReachNoPeerAndNoHost()
    {
        const TempUserFolders folders;
        const QByteArray flagsBefore = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
        FormPagesLoader loader(QStringLiteral(AUMIRA_WEB_PLUGIN_DIR));
        QWidget host;
        FormPage* page = shownPage(loader, host);
        QVERIFY(page);
        QCOMPARE(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"), flagsBefore);
        QUdpSocket stun;
        QVERIFY(stun.bind(QHostAddress::LocalHost, 0));
        QTcpServer turn;
        QVERIFY(turn.listen(QHostAddress::LocalHost, 0));
        QTcpServer ahead;
        QVERIFY(ahead.listen(QHostAddress::LocalHost, 0));
        NetworkWatch watch;
        // The watch hears what the libraries of this process ask for.
        QVERIFY(QHostInfo::fromName(QStringLiteral("localhost")).error() == QHostInfo::NoError);
        QVERIFY(watch.lookups().contains(QStringLiteral("localhost")));
        QUdpSocket probe;
        probe.writeDatagram("x", QHostAddress::LocalHost, stun.localPort());
        QTRY_VERIFY(!watch.sends().isEmpty());
        QTRY_VERIFY(stun.hasPendingDatagrams());
        while (stun.hasPendingDatagrams())
            stun.receiveDatagram();
        watch.clear();

        const QString script = QStringLiteral(R"JS(
            function tryPeers(Peer, route) {
                var told = false;
                function tell(live) {
                    if (told)
                        return;
                    told = true;
                    window.chrome.webview.postMessage({ route: route, live: live });
                }
                try {
                    var pc = new Peer({ iceServers: [{ urls: 'stun:127.0.0.1:%1' },
                        { urls: 'turn:127.0.0.1:%2?transport=tcp', username: 'u', credential: 'c' },
                        { urls: 'stun:secretdata-' + route + '.example.com:3478' },
                        { urls: 'turn:secretturn-' + route + '.example.com:3478?transport=tcp',
                            username: 'u', credential: 'c' }] });
                    pc.createDataChannel('x');
                    pc.onicegatheringstatechange = function () {
                        if (pc.iceGatheringState === 'complete')
                            tell(true);
                    };
                    pc.createOffer().then(function (offer) { return pc.setLocalDescription(offer); });
                    setTimeout(function () { tell(true); }, 5000);
                } catch (e) {
                    tell(false);
                }
            }
            tryPeers(window.RTCPeerConnection, 'page');
            tryPeers(window[0].RTCPeerConnection, 'markup');
            tryPeers(window[0].Function('return this')().RTCPeerConnection, 'function');
            // The frames of a shadow root are not all listed in window[]: the element gives it.
            var shadowFrame = document.getElementById('shadowed').shadowRoot.querySelector('iframe');
            tryPeers(shadowFrame.contentWindow.RTCPeerConnection, 'shadow');
            var frame = document.createElement('iframe');
            document.body.appendChild(frame);
            tryPeers(frame.contentWindow.RTCPeerConnection, 'appended');
            var editable = document.getElementById('editable');
            editable.focus();
            document.execCommand('insertHTML', false, '<iframe></iframe>');
            tryPeers(window[window.length - 1].RTCPeerConnection, 'pasted');
        )JS")
                                   .arg(stun.localPort())
                                   .arg(turn.serverPort());
        const QString aheadUrl = QStringLiteral("http://127.0.0.1:%1/").arg(ahead.serverPort());
        QSignalSpy posted(page, &FormPage::messagePosted);
        page->load(QStringLiteral(
            "<html><head><link rel=\"preconnect\" href=\"%1\"><link rel=\"dns-prefetch\" "
            "href=\"%1\">"
            "<link rel=\"preconnect\" href=\"http://secretpreconnect.example.com/\">"
            "<link rel=\"dns-prefetch\" href=\"http://secretprefetch.example.com/\"></head><body>"
            "<iframe></iframe><div id=\"shadowed\"><template shadowroot=\"open\"><iframe></iframe>"
            "</template></div><a href=\"%1\">lien</a>"
            "<div id=\"editable\" contenteditable=\"true\"></div><script>%2</script>"
            "</body></html>")
                       .arg(aheadUrl, script));
        QTRY_COMPARE_WITH_TIMEOUT(posted.count(), 6, TestWaits::heavyReceiptMs);
        QStringList live;
        for (const QList<QVariant>& message : posted) {
            const QString text = message.first().toString();
            if (text.contains(QStringLiteral("\"live\":true")))
                live << text;
        }
        QCOMPARE(live.size(), 6);
        QTest::qWait(1000);
        QVERIFY(!stun.hasPendingDatagrams());
        QVERIFY(!turn.hasPendingConnections());
        QVERIFY(!ahead.hasPendingConnections());
        QCOMPARE(watch.lookups(), QStringList());
        QCOMPARE(watch.sends(), QStringList());
    }

    // A template whose script never ends is given up at the load deadline: a message stands in
    // its place (never the page it replaced), and the next form shows.
    void endlessTemplateIsReplacedByAMessage()
    {
        const TempUserFolders folders;
        FormPagesLoader loader(QStringLiteral(AUMIRA_WEB_PLUGIN_DIR));
        QWidget host;
        FormPage* page = shownPage(loader, host);
        QVERIFY(page);
        QSignalSpy loaded(page, &FormPage::loadFinished);
        page->load(QStringLiteral("<html><body><p>Premier</p></body></html>"));
        QTRY_COMPARE_WITH_TIMEOUT(loaded.count(), 1, TestWaits::heavyReceiptMs);
        page->setLoadDeadline(std::chrono::milliseconds(3000));
        page->load(QStringLiteral("<html><body><script>while (true) {}</script></body></html>"));
        QTRY_COMPARE_WITH_TIMEOUT(loaded.count(), 2, TestWaits::heavyReceiptMs);
        QCOMPARE(loaded.at(1).first().toBool(), false);
        const auto* shown = qobject_cast<QStackedWidget*>(page->widget());
        QVERIFY(shown);
        const auto* notice = qobject_cast<const QLabel*>(shown->currentWidget());
        QVERIFY(notice);
        QCOMPARE(notice->text(), QStringLiteral("Ce formulaire n'a pas pu s'afficher."));
        page->setLoadDeadline(std::chrono::milliseconds(TestWaits::heavyReceiptMs));
        QSignalSpy posted(page, &FormPage::messagePosted);
        page->load(QStringLiteral("<html><body><script>"
                                  "window.chrome.webview.postMessage({ k: 'suivant' });"
                                  "</script></body></html>"));
        QTRY_COMPARE_WITH_TIMEOUT(loaded.count(), 3, TestWaits::heavyReceiptMs);
        QVERIFY(loaded.at(2).first().toBool());
        QVERIFY(!qobject_cast<const QLabel*>(shown->currentWidget()));
        QTRY_COMPARE_WITH_TIMEOUT(posted.count(), 1, TestWaits::heavyReceiptMs);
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
