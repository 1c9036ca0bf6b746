#include "config/themes/record_look.h"

#include "config/themes/fixed_palette.h"

#include <QWidget>

namespace {
QPalette recordPalette(const QPalette& window)
{
    QPalette palette = window;
    palette.setColor(QPalette::Window, FixedPalette::panel());
    palette.setColor(QPalette::WindowText, Qt::white);
    palette.setColor(QPalette::Base, QColor(0x1E, 0x1E, 0x1E));
    palette.setColor(QPalette::AlternateBase, QColor(0x26, 0x26, 0x26));
    palette.setColor(QPalette::Text, Qt::white);
    palette.setColor(QPalette::Button, QColor(0x2A, 0x2A, 0x2A));
    palette.setColor(QPalette::ButtonText, Qt::white);
    palette.setColor(QPalette::PlaceholderText, FixedPalette::white(38));
    palette.setColor(QPalette::Mid, FixedPalette::white(10));
    for (const QPalette::ColorRole role :
        { QPalette::WindowText, QPalette::Text, QPalette::ButtonText })
        palette.setColor(QPalette::Disabled, role, FixedPalette::white(38));
    return palette;
}
} // namespace

void applyRecordLook(QWidget* root)
{
    const QPalette palette = recordPalette(root->palette());
    if (!root->testAttribute(Qt::WA_SetPalette))
        root->setPalette(palette);
    for (QWidget* child : root->findChildren<QWidget*>()) {
        if (!child->testAttribute(Qt::WA_SetPalette))
            child->setPalette(palette);
    }
}
