#pragma once

#include <QString>
#include <QWidget>

#include <optional>

class QLabel;

// One caption and value line of a record tab's detail column: the caption at the left dimmed (the
// look's text ink at 54 %, still reading at 4.5:1), and at the right either `valueWidget` (a
// coloured chip, say) or the value as plain text in medium weight (empty when absent); the two are
// pushed to the ends of the line, with 4 pixels above and below.
//
//     layout->addWidget(new DetailRow(QStringLiteral("Créé le:"), createdText, nullptr, column));
class DetailRow : public QWidget
{
    Q_OBJECT
public:
    // Takes `valueWidget` over (it becomes a child of the row); it wins over `value`.
    explicit DetailRow(const QString& label, const std::optional<QString>& value = std::nullopt,
        QWidget* valueWidget = nullptr, QWidget* parent = nullptr);

    QString label() const;
    // The text shown at the right; empty when a value widget stands there.
    QString valueText() const;
    // The control shown at the right: the value widget, or the value's label.
    QWidget* valueWidget() const { return m_value; }

private:
    QLabel* m_label;
    QWidget* m_value;
    // The value's text when no value widget was given.
    QLabel* m_text = nullptr;
};
