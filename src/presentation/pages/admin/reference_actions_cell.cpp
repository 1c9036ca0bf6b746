/*
 * Shows what can be done with one reference row: a lock, or buttons whose clicks come out as the
 * cell's two signals. The constructor picks the set once from its two flags, so a row whose state
 * changes needs a new cell.
 */
#include "presentation/pages/admin/reference_actions_cell.h"

#include "config/themes/fixed_palette.h"
#include "presentation/kit/app_icon.h"
#include "presentation/kit/ink_keeper.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

ReferenceActionsCell::ReferenceActionsCell(bool systemRow, bool deleted, QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 0, 4, 0);
    // A system row stops here, even when it is deleted, so it has no button and neither signal is
    // ever emitted for it.
    if (systemRow) {
        m_lock = true;
        auto* lock = new QLabel(this);
        InkKeeper::keepGlyph(
            lock, AppIcon::Glyph::lock, LookInk::readableOf(FixedPalette::grey()), 18);
        lock->setToolTip(QStringLiteral("Donnée système (non modifiable)"));
        lock->setAccessibleName(lock->toolTip());
        row->addWidget(lock);
        row->addStretch();
        return;
    }
    // Restoring and editing share editRequested, so the receiver must check the row itself to tell
    // them apart.
    QToolButton* edit = deleted
        ? _add(static_cast<int>(AppIcon::Glyph::restore), QStringLiteral("Restaurer"),
            FixedPalette::green())
        : _add(static_cast<int>(AppIcon::Glyph::edit), QStringLiteral("Modifier"),
            palette().color(QPalette::WindowText));
    connect(edit, &QToolButton::clicked, this, &ReferenceActionsCell::editRequested);
    if (!deleted)
        connect(_add(static_cast<int>(AppIcon::Glyph::deleteBin), QStringLiteral("Supprimer"),
                    FixedPalette::red()),
            &QToolButton::clicked, this, &ReferenceActionsCell::deleteRequested);
    row->addStretch();
}

// Adds to layout(), so the constructor must have created the layout before the first call.
QToolButton* ReferenceActionsCell::_add(int glyph, const QString& toolTip, const QColor& color)
{
    auto* button = new QToolButton(this);
    InkKeeper::keepGlyph(
        button, static_cast<AppIcon::Glyph>(glyph), LookInk::readableOf(color), 18);
    button->setAutoRaise(true);
    button->setToolTip(toolTip);
    button->setAccessibleName(toolTip);
    layout()->addWidget(button);
    return button;
}

// The match is exact, on the French tooltip, so changing a tooltip above also changes what callers
// must ask for.
QToolButton* ReferenceActionsCell::action(const QString& toolTip) const
{
    for (QToolButton* button : findChildren<QToolButton*>()) {
        if (button->toolTip() == toolTip)
            return button;
    }
    return nullptr;
}
