/*
 * Swaps only the dialogs seam: the current set is copied, changed and installed again, both here
 * and when the previous presenter returns.
 */
#include "real_dialogs.h"

#include "data/platform/environment.h"

#include <utility>

RealDialogs::RealDialogs()
{
    PlatformSeams seams = Environment::current().seams();
    m_previous = std::exchange(seams.dialogs, &m_presenter);
    Environment::current().installSeams(seams);
}

RealDialogs::~RealDialogs()
{
    PlatformSeams seams = Environment::current().seams();
    seams.dialogs = m_previous;
    Environment::current().installSeams(seams);
}
