#pragma once

class QWidget;

namespace BuiltInPlace {

// Shows the direct children of `content` that nobody hid. Children made inside a shown widget
// wait for a queued show and count for nothing in its layout until then; shown at once, they
// count when the content is measured right after it is built.
void showChildren(QWidget* content);

} // namespace BuiltInPlace
