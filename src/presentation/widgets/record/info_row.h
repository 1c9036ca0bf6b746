#pragma once

#include <QColor>
#include <QWidget>

#include <optional>

class QLabel;

// A read-only value of a general tab: the label in small bold dimmed capitals (elided when the
// row is narrower than it) over the value in medium weight, in the look's text ink or in the given
// colour (moved toward black or white just far enough to read on the card where it would not),
// wrapping when long. The value is plain text.
class InfoRow : public QWidget
{
    Q_OBJECT
public:
    InfoRow(const QString& label, const QString& value, QWidget* parent = nullptr);

    void setValue(const QString& value, std::optional<QColor> color = std::nullopt);
    QString value() const;
    // The colour the value is drawn in.
    QColor valueColor() const;

private:
    QLabel* m_value;
};
