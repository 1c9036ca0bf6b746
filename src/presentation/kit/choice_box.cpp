/*
 * Wraps a combo box whose entries carry a value behind their text, and turns the index the user
 * picks into chosen() with that value.
 */
#include "presentation/kit/choice_box.h"

#include "presentation/kit/field_caption.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <QVBoxLayout>

ChoiceBox::ChoiceBox(const QString& label, QWidget* parent)
    : QWidget(parent)
    , m_combo(new QComboBox(this))
{
    QVBoxLayout* layout = addCaptionedColumn(this, label);
    layout->addWidget(m_combo);
    connect(m_combo, &QComboBox::activated, this,
        [this](int index) { emit chosen(m_combo->itemData(index)); });
}

void ChoiceBox::setItems(const QList<Item>& items, const QVariant& selected)
{
    // The combo is silenced for listeners reached through comboBox(): clearing and refilling move
    // its current index, which it would otherwise announce midway.
    const QSignalBlocker blocker(m_combo);
    m_combo->clear();
    for (const Item& item : items)
        m_combo->addItem(item.text, item.value);
    select(selected);
}

void ChoiceBox::select(const QVariant& value)
{
    const QSignalBlocker blocker(m_combo);
    // findData() answers -1 for a value no item has, so an unknown value clears the selection just
    // as an invalid one does.
    m_combo->setCurrentIndex(value.isValid() ? m_combo->findData(value) : -1);
}

QVariant ChoiceBox::selectedValue() const
{
    return m_combo->currentIndex() < 0 ? QVariant() : m_combo->currentData();
}
