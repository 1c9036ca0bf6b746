/*
 * Joins Qt's channel client and an installer into one script text for the form pages.
 */
#include "presentation/web/form_bridge_script.h"

#include <QFile>

namespace {
// Each message is turned into text at the call, so changing the object afterwards does not alter a
// queued message.
const char formBridgeInstaller[] = R"JS(
(function () {
    var pending = [];
    var host = null;
    function send(text) {
        if (host)
            host.post(text);
        else
            pending.push(text);
    }
    window.chrome = window.chrome || {};
    window.chrome.webview = {
        postMessage: function (message) { send(JSON.stringify(message)); }
    };
    new QWebChannel(qt.webChannelTransport, function (channel) {
        host = channel.objects.%1;
        var queued = pending;
        pending = [];
        queued.forEach(function (text) { host.post(text); });
    });
})();
)JS";
} // namespace

QString FormBridgeScript::source()
{
    QFile channelLibrary(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    channelLibrary.open(QIODevice::ReadOnly);
    // The library comes first because the installer uses QWebChannel as it runs. The arg() call
    // applies to the installer alone, so percent signs in the library are left as they are.
    return QString::fromUtf8(channelLibrary.readAll())
        + QString::fromUtf8(formBridgeInstaller).arg(QLatin1String(hostObjectName));
}
