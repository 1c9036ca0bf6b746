#pragma once

#include <QColor>
#include <QWidget>

#include <optional>

class QLabel;

// A read-only value of a general tab: the label in small bold dimmed capitals (elided when the
// row is narrower than it) over the value in medium weight, white or in the given colour,
// wrapping when long. The value is plain text.
class InfoRow : public QWidget
{
    Q_OBJECT
public:
    InfoRow(const QString& label, const QString& value, QWidget* parent = nullptr);

    void setValue(const QString& value, std::optional<QColor> color = std::nullopt);
    QString value() const;
    QColor valueColor() const;

private:
    QLabel* m_value;
};
