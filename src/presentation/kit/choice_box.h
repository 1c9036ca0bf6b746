#pragma once

#include <QVariant>
#include <QWidget>

class QComboBox;

// A dropdown of the edit forms with its label above it: items are a shown text and a value; the
// selection is the item whose value equals the selected value, or none. Only the user's choices
// are reported (chosen()); filling and selecting from code are silent.
class ChoiceBox : public QWidget
{
    Q_OBJECT
public:
    struct Item
    {
        QString text;
        QVariant value;
    };

    explicit ChoiceBox(const QString& label, QWidget* parent = nullptr);

    // Replaces the items and selects `selected` when an item has it, else nothing.
    void setItems(const QList<Item>& items, const QVariant& selected);
    void select(const QVariant& value);
    // The selected item's value; invalid when none is selected.
    QVariant selectedValue() const;
    QComboBox* comboBox() const { return m_combo; }

signals:
    void chosen(const QVariant& value);

private:
    QComboBox* m_combo;
};
