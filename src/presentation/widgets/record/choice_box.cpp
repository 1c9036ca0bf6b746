/*
 * Shows a captioned dropdown whose items pair a text with a value. User picks are announced
 * through chosen(), while setItems() and select() change the box silently, so a caller can refresh
 * it without hearing its own change.
 */
#include "presentation/widgets/record/choice_box.h"

#include "config/themes/record_palette.h"

#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

ChoiceBox::ChoiceBox(const QString& label, QWidget* parent)
    : QWidget(parent)
    , m_combo(new QComboBox(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto* caption = new QLabel(label, this);
    caption->setTextFormat(Qt::PlainText);
    QFont font = caption->font();
    font.setPointSize(8);
    caption->setFont(font);
    QPalette palette = caption->palette();
    palette.setColor(QPalette::WindowText, RecordPalette::white(60));
    caption->setPalette(palette);
    layout->addWidget(caption);
    layout->addWidget(m_combo);
    // QComboBox sends activated only for a user's pick, even when the same item is picked again.
    connect(m_combo, &QComboBox::activated, this,
        [this](int index) { emit chosen(m_combo->itemData(index)); });
}

void ChoiceBox::setItems(const QList<Item>& items, const QVariant& selected)
{
    const QSignalBlocker blocker(m_combo);
    m_combo->clear();
    for (const Item& item : items)
        m_combo->addItem(item.text, item.value);
    // Must follow the filling, because the first item added becomes current by itself. The blocker
    // inside select() restores the blocked state set here.
    select(selected);
}

void ChoiceBox::select(const QVariant& value)
{
    const QSignalBlocker blocker(m_combo);
    // An invalid value, or one that matches no item, gives index -1: nothing is shown as selected.
    m_combo->setCurrentIndex(value.isValid() ? m_combo->findData(value) : -1);
}

QVariant ChoiceBox::selectedValue() const
{
    return m_combo->currentIndex() < 0 ? QVariant() : m_combo->currentData();
}
