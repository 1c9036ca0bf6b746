#pragma once

#include "data/models/case.h"

#include <QList>
#include <QWidget>

#include <optional>

class DetailRow;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QStackedLayout;
class QToolButton;
class QVBoxLayout;

// The details of the selected case under the list: its title (with "*" while it is not saved),
// creation, author, update, state and priority, and the chip "ACTIF" or "INACTIF" whose button
// deactivates or reactivates it.
//
// Narrow (where the list stands above the case's lines), the rows go two to a line and the block
// folds: its heading becomes a toggle, and folded, one line shows the title and the chip, the
// other rows hidden until the toggle opens them again. It starts folded there, open elsewhere.
class CaseDetailsColumn : public QWidget
{
    Q_OBJECT
public:
    explicit CaseDetailsColumn(QWidget* parent = nullptr);

    // `author` is the login of the case's creator, or none when the reference users lack it.
    void setCase(const std::optional<Case>& record, const std::optional<QString>& author);

    QLabel* titleLabel() const { return m_title; }
    QPushButton* chip() const { return m_chip; }
    // Narrow: two rows to a line and folded (see above); otherwise one to a line and open.
    void setNarrow(bool narrow);
    // The heading's toggle, shown while narrow; checked while the rows show.
    QToolButton* foldButton() const { return m_fold; }
    bool isFolded() const;
    // The value of the row captioned `caption` ("Par :"); empty when none.
    QString valueOf(const QString& caption) const;

signals:
    void toggleRequested();

private:
    // Places the title and the state on the heading's line while folded, under it otherwise.
    void _arrange();
    void _placeRows();
    // The rows of the case, in their order of creation (the state's row apart).
    QList<DetailRow*> _caseRows() const;

    QStackedLayout* m_stack;
    QWidget* m_details;
    QVBoxLayout* m_layout;
    QHBoxLayout* m_headingLine;
    QLabel* m_heading;
    QToolButton* m_fold;
    QFrame* m_divider;
    QLabel* m_title;
    QGridLayout* m_grid;
    QPushButton* m_chip;
    DetailRow* m_state = nullptr;
    bool m_narrow = false;
};
