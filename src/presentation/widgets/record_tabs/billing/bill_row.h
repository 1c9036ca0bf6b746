#pragma once

#include "data/models/bill.h"

#include <QFrame>

class ElidedLabel;
class QLabel;
class QPushButton;

// One bill in a billing tab's panel: its icon (an amber page for a quote, "Soumission"), its name
// (or "---") with the "DEVIS" badge of a quote, its billing date, its total as money, "PAYÉ" or
// "NON PAYÉ", and an edit button. A click on the row, Enter or the edit button asks to open it.
// A row can be given another bill, so that a list reloaded keeps its rows.
class BillRow : public QFrame
{
    Q_OBJECT
public:
    explicit BillRow(const Bill& bill, QWidget* parent = nullptr);

    const Bill& bill() const { return m_bill; }
    // Shows `bill` in place of the current one.
    void setBill(const Bill& bill);
    QPushButton* editButton() const { return m_edit; }
    // The bill's name, cut with an ellipsis when the row is too narrow for it.
    ElidedLabel* titleLabel() const { return m_title; }

signals:
    void openRequested(const Bill& bill);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    Bill m_bill;
    QLabel* m_icon;
    ElidedLabel* m_title;
    QLabel* m_quoteBadge;
    QLabel* m_date;
    QLabel* m_total;
    QLabel* m_state;
    QPushButton* m_edit;
};
