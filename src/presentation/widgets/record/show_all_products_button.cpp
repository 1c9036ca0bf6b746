/*
 * One flag drives the whole button: a press flips it, redraws the icon and tooltip, and only then
 * emits flipped(), so a listener that calls showsAll() already reads the new value.
 */
#include "presentation/widgets/record/show_all_products_button.h"

#include "config/themes/fixed_palette.h"
#include "presentation/kit/app_icon.h"
#include "presentation/kit/ink_keeper.h"

ShowAllProductsButton::ShowAllProductsButton(QWidget* parent)
    : QPushButton(parent)
{
    setFlat(true);
    setFixedSize(28, 28);
    connect(this, &QPushButton::clicked, this, [this] {
        m_showAll = !m_showAll;
        _render();
        emit flipped();
    });
    // Draws the starting look, since no press has rendered it yet.
    _render();
}

void ShowAllProductsButton::_render()
{
    if (m_showAll)
        InkKeeper::keepSymbol(
            this, AppIcon::Symbol::starFilled, LookInk::readableOf(FixedPalette::amber()), 18);
    else
        InkKeeper::keepSymbol(this, AppIcon::Symbol::eye, LookInk::dimmed(70), 18);
    setToolTip(m_showAll ? QStringLiteral("Voir seulement les favoris")
                         : QStringLiteral("Voir tous les produits"));
}
