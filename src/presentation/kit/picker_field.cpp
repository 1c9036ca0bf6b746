/*
 * Builds a caption with a value button under it, and starts the subclass's pick task at each
 * click.
 */
#include "presentation/kit/picker_field.h"

#include "data/services/detached_task.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

PickerField::PickerField(const QString& label, const QIcon& icon, QWidget* parent)
    : PickerField(label, FieldStyle::Dialog, parent)
{
    m_button->setIcon(icon);
}

PickerField::PickerField(const QString& label, FieldStyle style, QWidget* parent)
    : QWidget(parent)
    , m_button(new QPushButton(this))
    , m_row(new QHBoxLayout)
{
    QVBoxLayout* column = addCaptionedColumn(this, label, style);
    // The stretch gives the button the width left over by what a subclass adds to the row.
    m_row->addWidget(m_button, 1);
    column->addLayout(m_row);
    // Both pick and metaObject are virtual and are called at the click, once the object is fully
    // built, so they reach the subclass.
    connect(m_button, &QPushButton::clicked, this, [this] {
        runDetached(
            pick(), QString::fromUtf8(metaObject()->className()) + QStringLiteral("::pick"));
    });
}

QString PickerField::text() const
{
    return m_button->text();
}

void PickerField::showText(const QString& text)
{
    m_button->setText(text);
}
