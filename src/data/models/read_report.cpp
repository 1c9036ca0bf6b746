/*
 * Gathers dropped rows in nested reports, one chain per thread: note adds to the innermost report
 * and passUp hands rows to the enclosing one.
 */
#include "data/models/read_report.h"

namespace {
thread_local ReadReport* innermost = nullptr;
}

ReadReport::ReadReport()
    : m_outer(innermost)
{
    innermost = this;
}

ReadReport::~ReadReport()
{
    // Restoring the outer report requires reports to be destroyed in reverse order of creation, as
    // scoped locals are.
    innermost = m_outer;
}

void ReadReport::note(DroppedRow row)
{
    if (innermost)
        innermost->m_dropped.append(std::move(row));
}

void ReadReport::passUp()
{
    if (m_outer)
        m_outer->m_dropped.append(m_dropped);
    // Cleared even without an outer report, so an outermost report loses its rows here.
    m_dropped.clear();
}
