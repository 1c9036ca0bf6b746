#pragma once

#include <QWidget>

class QPlainTextEdit;

// The multi-line text field of the edit forms (three lines high): its label above it, in the
// field colours of the look it stands in, as the single-line field. It only edits its text: what
// a change does is the general tab's (connect to edited()).
class EditArea : public QWidget
{
    Q_OBJECT
public:
    EditArea(const QString& label, QWidget* parent = nullptr);

    const QString& label() const { return m_label; }
    QString text() const;
    // Sets the text with the cursor at its start; does not count as an edit.
    void setText(const QString& text);

signals:
    // The user changed the text.
    void edited();

private:
    QString m_label;
    QPlainTextEdit* m_edit;
    bool m_filling = false;
};
