#pragma once

#include <QTimeEdit>

// A time editor in "HH:mm" whose sections take typed digits wherever the cursor stands: a digit
// typed into a section that is already complete starts that section afresh, as it does when the
// section is selected; over a selection of several sections (all of it, after Ctrl+A) typing
// starts afresh in the first of them. The arrows step the section under the cursor as usual.
class TimeEdit : public QTimeEdit
{
    Q_OBJECT
public:
    explicit TimeEdit(const QTime& time, QWidget* parent = nullptr);

    // The time as shown, a text still being typed included (it is taken first).
    QTime shownTime();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void _selectCompleteSectionAtCursor();
    void _selectFirstSelectedSection();
};
