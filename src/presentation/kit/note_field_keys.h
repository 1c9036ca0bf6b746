#pragma once

#include <QObject>

class QAbstractScrollArea;
class QPlainTextEdit;
class QTextEdit;

// The keys of a multi-line field: Tab and Shift+Tab leave it for the next or
// previous control, as they leave every other field, so that the dialog's switches and buttons
// stay within reach of the keyboard; Control+Tab types a tab character instead. Enter still
// breaks the line.
class NoteFieldKeys : public QObject
{
    Q_OBJECT
public:
    // Gives `field` these keys for as long as it lives; once, however often asked.
    static void install(QPlainTextEdit* field);
    static void install(QTextEdit* field);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit NoteFieldKeys(QAbstractScrollArea* field);

    // Types a tab character where the field's caret stands, unless the field is read-only.
    void _typeTab() const;

    QAbstractScrollArea* m_field;
};
