#pragma once

#include "data/models/case_history.h"

#include <QFrame>

class NoteTextView;
class QToolButton;

// One line of the selected case: its update date, the buttons that edit and delete it, its
// author, its subject and its note drawn from the note's HTML.
class CaseLineCard : public QFrame
{
    Q_OBJECT
public:
    explicit CaseLineCard(const CaseHistory& line, QWidget* parent = nullptr);

    const CaseHistory& line() const { return m_line; }
    QToolButton* editButton() const { return m_edit; }
    QToolButton* deleteButton() const { return m_delete; }
    // The note as drawn; none when the line has no note.
    NoteTextView* noteView() const { return m_note; }

signals:
    void editRequested(const CaseHistory& line);
    void deleteRequested(const CaseHistory& line);

private:
    CaseHistory m_line;
    QToolButton* m_edit;
    QToolButton* m_delete;
    NoteTextView* m_note = nullptr;
};
