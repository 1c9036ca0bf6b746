/*
 * Lays out a label above a button and starts the subclass's pick() on each click; the subclass
 * shows its value through showText().
 */
#include "presentation/widgets/left_sidebar/picker_field.h"

#include "data/services/detached_task.h"
#include "utils/widgets/plain_text.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

PickerField::PickerField(const QString& label, QStyle::StandardPixmap icon, QWidget* parent)
    : QWidget(parent)
    , m_button(new QPushButton(this))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(plainTextLabel(label, this));
    m_button->setIcon(style()->standardIcon(icon));
    column->addWidget(m_button);
    // The class name is read at the click, when the object is fully built, so the task is named
    // after the subclass, such as "DatePickerField::pick".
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
