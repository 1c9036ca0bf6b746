/*
 * Puts a caption above a plain text editor and passes its changes on as edited(), except those
 * that setText() makes itself.
 */
#include "presentation/kit/edit_area.h"

#include "presentation/kit/field_caption.h"
#include "presentation/kit/note_field_keys.h"

#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QVBoxLayout>

EditArea::EditArea(const QString& label, QWidget* parent)
    : QWidget(parent)
    , m_label(label)
    , m_edit(new QPlainTextEdit(this))
{
    QVBoxLayout* layout = addCaptionedColumn(this, label);
    const int lines = 3;
    NoteFieldKeys::install(m_edit);
    // The height follows the font: a line spacing of 17 gives 17 * 3 + 16 = 67 pixels.
    m_edit->setFixedHeight(QFontMetrics(m_edit->font()).lineSpacing() * lines + 16);
    layout->addWidget(m_edit);
    // textChanged also fires for setPlainText(), hence the flag that setText() raises around it.
    connect(m_edit, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_filling)
            emit edited();
    });
}

QString EditArea::text() const
{
    return m_edit->toPlainText();
}

void EditArea::setText(const QString& text)
{
    m_filling = true;
    m_edit->setPlainText(text);
    m_filling = false;
}
