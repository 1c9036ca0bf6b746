/*
 * Takes the width from a disabled layout's geometry when that is valid, else from the widget.
 */
#include "presentation/kit/laid_out_width.h"

#include <QLayout>
#include <QWidget>

int laidOutWidth(const QWidget* window)
{
    const QLayout* layout = window->layout();
    if (layout && !layout->isEnabled() && layout->geometry().isValid())
        return layout->geometry().width();
    return window->width();
}
