#pragma once

#include "data/models/case.h"

#include <QList>
#include <QScrollArea>

#include <optional>

class CaseLineCard;
class QLabel;
class QToolButton;

// The right-hand side of the notes tab: the selected case's description with the buttons that
// add a line, export the case and deactivate it, then one card per line in the order received.
class CaseLinesPane : public QScrollArea
{
    Q_OBJECT
public:
    explicit CaseLinesPane(QWidget* parent = nullptr);

    void setCase(const std::optional<Case>& record);

    QLabel* descriptionLabel() const { return m_description; }
    QToolButton* addLineButton() const { return m_addLine; }
    QToolButton* exportButton() const { return m_export; }
    QToolButton* deleteButton() const { return m_delete; }
    const QList<CaseLineCard*>& cards() const { return m_cards; }

signals:
    void addLineRequested();
    void exportRequested();
    void deleteRequested();
    void editLineRequested(const CaseHistory& line);
    void deleteLineRequested(const CaseHistory& line);

private:
    QWidget* m_none;
    QWidget* m_content;
    QLabel* m_description;
    QToolButton* m_addLine;
    QToolButton* m_export;
    QToolButton* m_delete;
    QLabel* m_noLines;
    QWidget* m_linesBox;
    QList<CaseLineCard*> m_cards;
};
