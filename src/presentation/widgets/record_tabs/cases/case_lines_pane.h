#pragma once

#include "data/models/case.h"

#include <QList>
#include <QPointer>
#include <QScrollArea>

#include <optional>

class CaseLineCard;
class LazyBatches;
class QLabel;
class QToolButton;

// The right-hand side of the notes tab: the selected case's description with the buttons that
// add a line, export the case and deactivate it, then one card per line in the order received.
// The cards are built as they are needed: a first batch at once, then a batch more whenever the
// pane is scrolled to within a page of its end, shows no scroll bar yet, or Tab reaches the last
// card; a case of thousands of lines therefore opens at once.
class CaseLinesPane : public QScrollArea
{
    Q_OBJECT
public:
    static constexpr int batchSize = 20;

    explicit CaseLinesPane(QWidget* parent = nullptr);

    void setCase(const std::optional<Case>& record);

    QToolButton* addLineButton() const { return m_addLine; }
    QToolButton* exportButton() const { return m_export; }
    QToolButton* deleteButton() const { return m_delete; }
    // The cards built so far, in order: those of the case's first lines.
    const QList<CaseLineCard*>& cards() const { return m_cards; }

signals:
    void addLineRequested();
    void exportRequested();
    void deleteRequested();
    void editLineRequested(const CaseHistory& line);
    void deleteLineRequested(const CaseHistory& line);

private:
    // Builds cards until `count` lines have one (or every line has).
    void _buildUpTo(qsizetype count);

    QWidget* m_none;
    QWidget* m_content;
    QLabel* m_description;
    QToolButton* m_addLine;
    QToolButton* m_export;
    QToolButton* m_delete;
    QLabel* m_noLines;
    QWidget* m_linesBox;
    QList<CaseHistory> m_lines;
    QList<CaseLineCard*> m_cards;
    // The last widget of the cards that Tab reaches.
    QPointer<QWidget> m_tabTail;
    LazyBatches* m_batches;
};
