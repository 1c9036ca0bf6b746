/*
 * Tells an untouched child from one hidden on purpose by Qt's explicit show/hide flag, which
 * hide() sets too.
 */
#include "presentation/kit/built_in_place.h"

#include <QWidget>

namespace BuiltInPlace {

void showChildren(QWidget* content)
{
    for (QWidget* child : content->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!child->testAttribute(Qt::WA_WState_ExplicitShowHide))
            child->show();
    }
}

} // namespace BuiltInPlace
