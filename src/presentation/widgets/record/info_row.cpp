#include "presentation/widgets/record/info_row.h"

#include "presentation/kit/elided_label.h"
#include "presentation/kit/ink_keeper.h"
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
    InkKeeper::keepText(caption, LookInk::dimmed(54));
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
    // A status's own colour where it reads on the card, darkened or lightened where it would not.
    InkKeeper::keepText(m_value, color ? LookInk::readableOf(*color) : LookInk::text());
}

QString InfoRow::value() const
{
    return m_value->text();
}

QColor InfoRow::valueColor() const
{
    return m_value->palette().color(QPalette::WindowText);
}
