#pragma once

#include <QString>

// What keeps the form pages off the network beyond the request interceptor, which sees only the
// requests a page makes over HTTP-like schemes: peer-to-peer connections (STUN and TURN over UDP
// or TCP) never pass through it, and the engine offers no switch that turns them off (its setting
// only narrows the addresses they offer), so the page is not given them. The look-ups ahead of
// need are turned off in the page's settings (HardenedFormPage).
namespace OfflinePageRules {

// A script run at document creation in every frame, before the template's own scripts: it takes
// the peer connection interfaces away from the page.
QString peerConnectionBlocker();

} // namespace OfflinePageRules
