/*
 * Builds the labels and buttons that the bill editor's sections use, each with its look and texts
 * already set.
 */
#include "presentation/widgets/record_tabs/billing/bill_editor_parts.h"

#include "config/themes/fixed_palette.h"
#include "presentation/kit/app_icon.h"
#include "presentation/kit/ink_keeper.h"

#include <QLabel>
#include <QPushButton>

QLabel* billSectionTitle(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // A QLabel would otherwise guess the format and could take a title with tags for rich text.
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

QPushButton* billIconButton(AppIcon::Glyph glyph, const QString& tip, QWidget* parent)
{
    auto* button = new QPushButton(parent);
    InkKeeper::keepGlyph(button, glyph, LookInk::buttonText());
    button->setToolTip(tip);
    // The button shows no text, so a screen reader needs the tip as its name.
    button->setAccessibleName(tip);
    button->setFlat(true);
    return button;
}

// Without a parent the button belongs to the caller until a layout or a table takes it.
QPushButton* billRemoveButton(QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setIcon(AppIcon::icon(AppIcon::Glyph::deleteBin, FixedPalette::redAccent()));
    button->setToolTip(QStringLiteral("Supprimer"));
    button->setFlat(true);
    return button;
}
