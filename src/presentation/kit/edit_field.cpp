/*
 * Puts a caption above a line edit and passes on its textEdited signal, which typing fires and
 * setText() does not, so filling the field needs no guard flag.
 */
#include "presentation/kit/edit_field.h"

#include "presentation/kit/field_caption.h"

#include <QLineEdit>
#include <QVBoxLayout>

EditField::EditField(const QString& label, QWidget* parent)
    : QWidget(parent)
    , m_label(label)
    , m_edit(new QLineEdit(this))
{
    QVBoxLayout* layout = addCaptionedColumn(this, label);
    layout->addWidget(m_edit);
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
