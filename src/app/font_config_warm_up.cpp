#include "app/font_config_warm_up.h"

#include <QtGlobal>

#include <system_error>

#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
#include <dlfcn.h>
#define AUMIRA_HAS_FONT_CONFIG 1
#endif

namespace {
using LoadConfiguration = int (*)();

// The font library's own loader, found in the process (the GUI library links it); null elsewhere.
LoadConfiguration configurationLoader()
{
#ifdef AUMIRA_HAS_FONT_CONFIG
    return reinterpret_cast<LoadConfiguration>(dlsym(RTLD_DEFAULT, "FcInit"));
#else
    return nullptr;
#endif
}
} // namespace

FontConfigWarmUp::FontConfigWarmUp()
{
    // Loading it twice at once is safe but wasted: the library keeps the first one finished, which
    // is why whoever lays out text first waits for this thread.
    const LoadConfiguration load = configurationLoader();
    if (!load)
        return;
    try {
        m_thread = std::thread(load);
    } catch (const std::system_error&) {
        // No thread to spare: the first text loads the configuration itself, as without this.
    }
}

FontConfigWarmUp::~FontConfigWarmUp()
{
    wait();
}

void FontConfigWarmUp::wait()
{
    if (m_thread.joinable())
        m_thread.join();
}
