/*
 * Lays out one line of caption and value: a dimmed caption, a stretch, then either the caller's
 * widget or a label made here. m_value points at whatever stands at the right, while m_text is set
 * only for the label made here, which is how valueText() tells the two cases apart.
 */
#include "presentation/widgets/shared/detail_row.h"

#include "presentation/kit/ink_keeper.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {
QLabel* plainLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}
} // namespace

DetailRow::DetailRow(const QString& label, const std::optional<QString>& value,
    QWidget* valueWidget, QWidget* parent)
    : QWidget(parent)
    , m_label(plainLabel(label, this))
    , m_value(valueWidget)
{
    InkKeeper::keepText(m_label, LookInk::dimmed(54));

    if (m_value) {
        m_value->setParent(this);
    } else {
        // An absent value still gets a label, an empty one, so m_value is never null and the
        // layout below needs no check.
        QLabel* text = plainLabel(value.value_or(QString()), this);
        QFont medium = text->font();
        medium.setWeight(QFont::Medium);
        text->setFont(medium);
        text->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_text = text;
        m_value = text;
    }

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->addWidget(m_label);
    layout->addStretch();
    layout->addWidget(m_value);
}

QString DetailRow::label() const
{
    return m_label->text();
}

QString DetailRow::valueText() const
{
    return m_text ? m_text->text() : QString();
}
