#pragma once

#include <QPushButton>

// The products section's button that flips between the favourite lines and all of them: an amber
// star ("Voir seulement les favoris") while all show, an eye ("Voir tous les produits") while only
// the favourites do. Off when created.
class ShowAllProductsButton : public QPushButton
{
    Q_OBJECT
public:
    explicit ShowAllProductsButton(QWidget* parent = nullptr);

    bool showsAll() const { return m_showAll; }

signals:
    // Pressed: the flag flipped.
    void flipped();

private:
    void _render();

    bool m_showAll = false;
};
