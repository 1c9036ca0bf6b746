#pragma once

#include <QString>

// The script installed in every form page at document creation, before the template's own
// scripts: it defines window.chrome.webview.postMessage, which posts an object to the host as JSON
// text, and keeps the messages posted before the web channel is up, to send them in order once it
// is.
namespace FormBridgeScript {

// The name of the host object on the web channel.
inline constexpr char hostObjectName[] = "formHost";

// The web channel's client library followed by the bridge itself.
QString source();

} // namespace FormBridgeScript
