/*
 * Lays out the product's text fields and unit dropdown, and moves their contents to and from
 * ProductTexts as plain strings. The selected unit is kept apart from the texts, in m_unit, so
 * filling the form takes both setTexts and setUnit. Changes in the fields, the description and the
 * dropdown all end in the one edited() signal.
 */
#include "presentation/widgets/record/product_edit_form.h"

#include "presentation/kit/choice_box.h"
#include "presentation/kit/edit_area.h"
#include "presentation/kit/edit_field.h"
#include "presentation/widgets/record/warranty_units.h"
#include "utils/helper.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QRegularExpressionValidator>

ProductEditForm::ProductEditForm(const QString& language, QWidget* parent)
    : QWidget(parent)
    , m_ref(_field(QStringLiteral("Référence")))
    , m_name(_field(QStringLiteral("Nom")))
    , m_priceSell(_field(QStringLiteral("Prix Vente")))
    , m_priceBuy(_field(QStringLiteral("Prix Achat")))
    , m_warranty(_field(Helper::getTraductionIn(QStringLiteral("warranty"), language)))
    , m_unitBox(new ChoiceBox(Helper::getTraductionIn(QStringLiteral("units"), language), this))
    , m_description(new EditArea(QStringLiteral("Description"), this))
    , m_unit(WarrantyUnits::codes().first())
{
    // The hint only steers an on-screen keyboard; other characters can still be typed, and a price
    // is checked when ProductTexts::saveKeys reads it.
    for (EditField* price : { m_priceSell, m_priceBuy })
        price->lineEdit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // The pattern also matches an empty text, so the warranty can be cleared; signs and decimal
    // separators are refused.
    m_warranty->lineEdit()->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]*")), m_warranty->lineEdit()));
    m_warranty->lineEdit()->setInputMethodHints(Qt::ImhDigitsOnly);
    QList<ChoiceBox::Item> units;
    for (const QString& code : WarrantyUnits::codes())
        units.append({ Helper::getTraductionIn(code, language), code });
    m_unitBox->setItems(units, m_unit);
    // The unit is stored before the signal goes out, so a listener that calls selectedUnit() gets
    // the new one.
    connect(m_unitBox, &ChoiceBox::chosen, this, [this](const QVariant& value) {
        m_unit = value.toString();
        emit edited();
    });
    connect(m_description, &EditArea::edited, this, &ProductEditForm::edited);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(12);
    grid->addWidget(m_ref, 0, 0);
    grid->addWidget(m_name, 0, 1);
    grid->addWidget(m_priceSell, 1, 0);
    grid->addWidget(m_priceBuy, 1, 1);
    grid->addWidget(m_warranty, 2, 0);
    grid->addWidget(m_unitBox, 2, 1);
    grid->addWidget(m_description, 3, 0, 1, 2);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
}

// Runs inside the constructor's initializer list and appends to m_fields, so m_fields must stay
// declared before the field pointers: members are initialized in declaration order.
EditField* ProductEditForm::_field(const QString& label)
{
    auto* field = new EditField(label, this);
    connect(field, &EditField::edited, this, &ProductEditForm::edited);
    m_fields.append(field);
    return field;
}

// The values are matched by position, so their order must follow the members of ProductTexts.
ProductTexts ProductEditForm::texts() const
{
    return { m_ref->text(), m_name->text(), m_priceSell->text(), m_priceBuy->text(),
        m_warranty->text(), m_description->text() };
}

void ProductEditForm::setTexts(const ProductTexts& texts)
{
    m_ref->setText(texts.ref);
    m_name->setText(texts.name);
    m_priceSell->setText(texts.priceSell);
    m_priceBuy->setText(texts.priceBuy);
    m_warranty->setText(texts.warranty);
    m_description->setText(texts.description);
}

// m_unit keeps the given code even when the dropdown cannot show it: after setUnit("xyz"),
// selectedUnit() still answers "xyz", so a save does not silently change the unit.
void ProductEditForm::setUnit(const QString& unit)
{
    m_unit = unit;
    // A unit that is none of the five shows as the first, "s.o".
    m_unitBox->select(
        WarrantyUnits::codes().contains(unit) ? unit : WarrantyUnits::codes().first());
}

// Searches only the fields made by _field, by exact label, with the warranty's in the form's
// language. The description and the unit dropdown are not among them; an unknown label gives null.
EditField* ProductEditForm::field(const QString& label) const
{
    for (EditField* field : m_fields) {
        if (field->label() == label)
            return field;
    }
    return nullptr;
}
