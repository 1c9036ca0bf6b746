#include "presentation/widgets/record/info_row.h"

#include "config/themes/fixed_palette.h"
#include "presentation/kit/elided_label.h"
#include "presentation/widgets/shared/plain_text.h"

#include <QLabel>
#include <QVBoxLayout>

InfoRow::InfoRow(const QString& label, const QString& value, QWidget* parent)
    : QWidget(parent)
    , m_value(plainTextLabel(QString(), this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->setSpacing(2);
    // A narrow card cuts the caption with an ellipsis, the whole caption as its tooltip.
    auto* caption = new ElidedLabel(this);
    caption->setTextFormat(Qt::PlainText);
    caption->setText(label.toUpper());
    QFont font = caption->font();
    font.setPointSize(8);
    font.setBold(true);
    caption->setFont(font);
    QPalette palette = caption->palette();
    palette.setColor(QPalette::WindowText, FixedPalette::white(54));
    caption->setPalette(palette);
    layout->addWidget(caption);
    QFont valueFont = m_value->font();
    valueFont.setWeight(QFont::Medium);
    m_value->setFont(valueFont);
    m_value->setWordWrap(true);
    m_value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_value);
    setValue(value);
}

void InfoRow::setValue(const QString& value, std::optional<QColor> color)
{
    m_value->setText(value);
    QPalette palette = m_value->palette();
    palette.setColor(QPalette::WindowText, color.value_or(QColor(Qt::white)));
    m_value->setPalette(palette);
}

QString InfoRow::value() const
{
    return m_value->text();
}

QColor InfoRow::valueColor() const
{
    return m_value->palette().color(QPalette::WindowText);
}
