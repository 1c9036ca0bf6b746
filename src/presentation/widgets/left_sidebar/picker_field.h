#pragma once

#include <QStyle>
#include <QWidget>

#include <QCoro/QCoroTask>

class QPushButton;

// A labelled field of a dialog whose value shows on a button under its label; a tap on the
// button asks for a new value (`pick`, run detached).
class PickerField : public QWidget
{
    Q_OBJECT
public:
    // The value as shown.
    QString text() const;
    QPushButton* button() const { return m_button; }

protected:
    PickerField(const QString& label, QStyle::StandardPixmap icon, QWidget* parent);

    void showText(const QString& text);
    // Asks for a new value; the field may be gone when it resumes.
    virtual QCoro::Task<> pick() = 0;

private:
    QPushButton* m_button;
};
