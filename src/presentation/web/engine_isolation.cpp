#include "presentation/web/engine_isolation.h"

#include <QtGlobal>

namespace {
const char engineFlagsVariable[] = "QTWEBENGINE_CHROMIUM_FLAGS";
} // namespace

// disable_non_proxied_udp: no UDP socket and no address of this machine, relays over TCP only. The
// resolver rule fails every host, names and addresses alike, before any look-up or connection:
// those relays, the TCP candidates and the engine's own requests get nowhere. The script engine's
// heap limit (in MiB) ends a renderer whose scripts hold more: a form holds a few MiB.
const QByteArray EngineIsolation::switches
    = QByteArrayLiteral("--force-webrtc-ip-handling-policy=disable_non_proxied_udp "
                        "--host-resolver-rules=\"MAP * ~NOTFOUND\" "
                        "--js-flags=--max-old-space-size=")
    + QByteArray::number(EngineIsolation::scriptHeapMiB);

QByteArray EngineIsolation::flagsWith(const QByteArray& flags)
{
    const QByteArray given = flags.trimmed();
    return given.isEmpty() ? switches : given + ' ' + switches;
}

EngineIsolation::EngineIsolation()
    : m_wasSet(qEnvironmentVariableIsSet(engineFlagsVariable))
    , m_before(qgetenv(engineFlagsVariable))
{
    qputenv(engineFlagsVariable, flagsWith(m_before));
}

EngineIsolation::~EngineIsolation()
{
    if (m_wasSet)
        qputenv(engineFlagsVariable, m_before);
    else
        qunsetenv(engineFlagsVariable);
}
