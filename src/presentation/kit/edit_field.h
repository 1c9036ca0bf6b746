#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;

// The single-line text field of the edit forms: its label above it, in the field colours of the
// look it stands in. It only edits its text: what a change does is the general tab's (connect to
// edited()).
class EditField : public QWidget
{
    Q_OBJECT
public:
    EditField(const QString& label, QWidget* parent = nullptr);

    const QString& label() const { return m_label; }
    QString text() const;
    // Sets the text with no selection; does not count as an edit.
    void setText(const QString& text);
    QLineEdit* lineEdit() const { return m_edit; }

signals:
    // The user changed the text.
    void edited(const QString& text);

private:
    QString m_label;
    QLineEdit* m_edit;
};
