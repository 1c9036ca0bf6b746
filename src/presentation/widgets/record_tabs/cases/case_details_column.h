#pragma once

#include "data/models/case.h"

#include <QWidget>

#include <optional>

class DetailRow;
class QGridLayout;
class QLabel;
class QPushButton;
class QStackedLayout;

// The details of the selected case under the list: its title (with "*" while it is not saved),
// creation, author, update, state and priority, and the chip "ACTIF" or "INACTIF" whose button
// deactivates or reactivates it.
class CaseDetailsColumn : public QWidget
{
    Q_OBJECT
public:
    explicit CaseDetailsColumn(QWidget* parent = nullptr);

    // `author` is the login of the case's creator, or none when the reference users lack it.
    void setCase(const std::optional<Case>& record, const std::optional<QString>& author);

    QLabel* titleLabel() const { return m_title; }
    QPushButton* chip() const { return m_chip; }
    // Two rows to a line (where the column stands across the whole tab), or one.
    void setTwoColumns(bool two);
    // The value of the row captioned `caption` ("Par :"); empty when none.
    QString valueOf(const QString& caption) const;

signals:
    void toggleRequested();

private:
    void _placeRows();

    QStackedLayout* m_stack;
    QWidget* m_details;
    QLabel* m_title;
    QWidget* m_rows;
    QGridLayout* m_grid = nullptr;
    QPushButton* m_chip;
    DetailRow* m_state = nullptr;
    bool m_twoColumns = false;
};
