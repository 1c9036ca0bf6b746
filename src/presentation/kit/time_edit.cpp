#include "presentation/kit/time_edit.h"

#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>

TimeEdit::TimeEdit(const QTime& time, QWidget* parent)
    : QTimeEdit(time, parent)
{
    setDisplayFormat(QStringLiteral("HH:mm"));
}

QTime TimeEdit::shownTime()
{
    interpretText();
    return time();
}

void TimeEdit::keyPressEvent(QKeyEvent* event)
{
    const QString typed = event->text();
    if (typed.size() == 1 && typed.front().isDigit()) {
        if (!lineEdit()->hasSelectedText())
            _selectCompleteSectionAtCursor();
        else if (lineEdit()->selectedText().contains(QLatin1Char(':')))
            _selectFirstSelectedSection();
    }
    QTimeEdit::keyPressEvent(event);
}

// The editor refuses a digit typed over a selection that spans several sections (all of it,
// after Ctrl+A): typing starts afresh in the first section selected, as at the cursor.
void TimeEdit::_selectFirstSelectedSection()
{
    const QString shown = lineEdit()->text();
    const int start = lineEdit()->selectionStart();
    int index = 0;
    for (int i = 0; i < start && i < shown.size(); ++i) {
        if (!shown.at(i).isDigit() && i > 0 && shown.at(i - 1).isDigit())
            ++index;
    }
    // A selection that starts on a separator begins with the section after it.
    if (start < shown.size() && !shown.at(start).isDigit() && start > 0)
        ++index;
    setSelectedSection(sectionAt(std::min(index, sectionCount() - 1)));
}

// Without a selection the editor would insert the digit into a full section and refuse the
// result; a section that is still being typed (one digit so far) keeps its cursor.
void TimeEdit::_selectCompleteSectionAtCursor()
{
    const QString shown = lineEdit()->text();
    const int cursor = lineEdit()->cursorPosition();
    int start = cursor;
    while (start > 0 && shown.at(start - 1).isDigit())
        --start;
    int end = cursor;
    while (end < shown.size() && shown.at(end).isDigit())
        ++end;
    if (end - start < 2)
        return;
    int index = 0;
    for (int i = 0; i < start; ++i) {
        if (!shown.at(i).isDigit() && (i == 0 || shown.at(i - 1).isDigit()))
            ++index;
    }
    setSelectedSection(sectionAt(index));
}
