/*
 * Keeps palettes in a list ordered by last use, searched from the front.
 */
#include "config/themes/shared_palettes.h"

QPalette SharedPalettes::shared(const QPalette& palette)
{
    qsizetype found = 0;
    while (found < m_palettes.size() && !(m_palettes.at(found) == palette))
        ++found;
    if (found == m_palettes.size()) {
        if (m_palettes.size() == capacity)
            m_palettes.removeLast();
        m_palettes.prepend(palette);
    } else if (found > 0) {
        m_palettes.move(found, 0);
    }
    QPalette kept = m_palettes.first();
    // Palette equality ignores the current group, so the kept copy may carry another.
    kept.setCurrentColorGroup(palette.currentColorGroup());
    return kept;
}
