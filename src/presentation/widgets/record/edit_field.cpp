/*
 * Stacks a small dimmed caption over a line edit, and reports the user's typing but not the values
 * set by code.
 */
#include "presentation/widgets/record/edit_field.h"

#include "config/themes/record_palette.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

EditField::EditField(const QString& label, QWidget* parent)
    : QWidget(parent)
    , m_label(label)
    , m_edit(new QLineEdit(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto* caption = new QLabel(label, this);
    // A label holding angle brackets is shown as written, not read as rich text.
    caption->setTextFormat(Qt::PlainText);
    QFont font = caption->font();
    font.setPointSize(8);
    caption->setFont(font);
    QPalette captionPalette = caption->palette();
    captionPalette.setColor(QPalette::WindowText, RecordPalette::white(60));
    caption->setPalette(captionPalette);
    layout->addWidget(caption);
    QPalette palette = m_edit->palette();
    // Alpha 60 of 255 lets about three quarters of the background show through.
    palette.setColor(QPalette::Base, QColor(0, 0, 0, 60));
    palette.setColor(QPalette::Text, Qt::white);
    m_edit->setPalette(palette);
    layout->addWidget(m_edit);
    // textEdited, unlike textChanged, stays silent when setText() fills the field, so loading a
    // value does not count as an edit.
    connect(m_edit, &QLineEdit::textEdited, this, &EditField::edited);
}

QString EditField::text() const
{
    return m_edit->text();
}

void EditField::setText(const QString& text)
{
    m_edit->setText(text);
    m_edit->deselect();
}
