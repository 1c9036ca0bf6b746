#pragma once

#include "data/models/case_history.h"

#include <QFrame>

class NoteTextView;
class PaintedPlace;
class PaintedTextItem;
class QToolButton;

// One line of the selected case: its update date, the buttons that edit and delete it, its
// author, its subject and its note drawn from the note's HTML. The date, the author, the subject
// and the clock are painted by the card itself, in the places its layout gives them: a long case
// holds as many cards as lines, and each label more would cost what a card's text does.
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

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Gives the painted texts the fonts derived from the card's.
    void _applyFonts();

    CaseHistory m_line;
    QToolButton* m_edit;
    QToolButton* m_delete;
    NoteTextView* m_note = nullptr;
    PaintedPlace* m_clock;
    PaintedTextItem* m_date;
    PaintedTextItem* m_author;
    PaintedPlace* m_divider;
    // None when the line has no subject.
    PaintedTextItem* m_subject = nullptr;
};
