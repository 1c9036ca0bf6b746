#pragma once

#include "presentation/kit/field_caption.h"

#include <QIcon>
#include <QWidget>

#include <QCoro/QCoroTask>

class QHBoxLayout;
class QPushButton;

// A labelled field whose value shows on a button under its label; a tap on the button asks for a
// new value (`pick`, run detached).
class PickerField : public QWidget
{
    Q_OBJECT
public:
    // The value as shown.
    QString text() const;
    QPushButton* button() const { return m_button; }

protected:
    // A field in the dialogs' style whose button carries `icon`.
    PickerField(const QString& label, const QIcon& icon, QWidget* parent);
    PickerField(const QString& label, FieldStyle style, QWidget* parent);

    void showText(const QString& text);
    // The line of the button, for what a field shows after it.
    QHBoxLayout* buttonRow() const { return m_row; }
    // Asks for a new value; the field may be gone when it resumes.
    virtual QCoro::Task<> pick() = 0;

private:
    QPushButton* m_button;
    QHBoxLayout* m_row;
};
