#pragma once

#include "presentation/widgets/record_tabs/history/history_card_content.h"

#include <QFrame>

class QLabel;

// One row of the history tab: its icon (with a red delete mark on a deleted row), its title and
// subtitle, and at the right a coloured chip or a small grey text.
class HistoryCard : public QFrame
{
    Q_OBJECT
public:
    explicit HistoryCard(const HistoryCardContent& content, QWidget* parent = nullptr);

    const HistoryCardContent& content() const { return m_content; }
    QLabel* titleLabel() const { return m_title; }

private:
    HistoryCardContent m_content;
    QLabel* m_title;
    QLabel* m_chip = nullptr;
};
