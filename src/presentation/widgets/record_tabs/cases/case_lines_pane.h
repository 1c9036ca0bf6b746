#pragma once

#include "data/models/case.h"

#include <QList>
#include <QPointer>
#include <QScrollArea>

#include <optional>

class CaseLineCard;
class LazyBatches;
class ListFocusKeeper;
class FailedLoadPanel;
class QLabel;
class QPushButton;
class QToolButton;

// The right-hand side of the notes tab: the selected case's description with the buttons that
// add a line, export the case and deactivate it, then one card per line in the order received.
// The cards are built as they are needed: a first batch at once, then a batch more whenever the
// pane is scrolled to within a page of its end, shows no scroll bar yet, or Tab reaches the last
// card; a case of thousands of lines therefore opens at once. When the case's lines could not be
// read, the pane says so with "Réessayer" in their place, and offers neither to add a line nor to
// export the case until they are read. When the card that holds the keyboard goes (the lines shown
// again after a change), the keyboard goes to the card that takes its place.
class CaseLinesPane : public QScrollArea
{
    Q_OBJECT
public:
    static constexpr int batchSize = 20;

    explicit CaseLinesPane(QWidget* parent = nullptr);

    // Shows `record` and its lines (and no failure).
    void setCase(const std::optional<Case>& record);
    // The lines of the case shown could not be read: says so with `text`, the user's words.
    void showLinesFailure(const QString& text);

    QToolButton* addLineButton() const { return m_addLine; }
    QToolButton* exportButton() const { return m_export; }
    QToolButton* deleteButton() const { return m_delete; }
    QLabel* noLinesLabel() const { return m_noLines; }
    QWidget* failureBox() const;
    QLabel* failureLabel() const;
    QPushButton* retryButton() const;
    // The cards built so far, in order: those of the case's first lines.
    const QList<CaseLineCard*>& cards() const { return m_cards; }

signals:
    void addLineRequested();
    void exportRequested();
    void deleteRequested();
    void editLineRequested(const CaseHistory& line);
    void deleteLineRequested(const CaseHistory& line);
    // "Réessayer": read the case's lines again.
    void retryRequested();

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
    FailedLoadPanel* m_failure;
    QWidget* m_linesBox;
    QList<CaseHistory> m_lines;
    QList<CaseLineCard*> m_cards;
    // The holders of the cards, one per batch built.
    QList<QWidget*> m_cardBatches;
    // The last widget of the cards that Tab reaches.
    QPointer<QWidget> m_tabTail;
    LazyBatches* m_batches;
    ListFocusKeeper* m_focusKeeper;
};
