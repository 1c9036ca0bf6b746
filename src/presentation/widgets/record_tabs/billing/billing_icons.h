#pragma once

#include <QColor>
#include <QIcon>

// The line icons of the billing screens, drawn in one colour on a 24-unit grid.
namespace BillingIcons {

enum class Glyph {
    // A plus sign.
    add,
    // A pencil.
    edit,
    // A circular arrow.
    refresh,
    // A funnel.
    filter,
    // A receipt with a zigzag foot.
    receipt,
    // A page with lines of text.
    quote,
    // A paper clip.
    attach,
};

QIcon icon(Glyph glyph, const QColor& color, int size = 24);

} // namespace BillingIcons
