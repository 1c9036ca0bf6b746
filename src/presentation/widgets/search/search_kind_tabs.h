#pragma once

#include "data/providers/search_type.h"

#include <QWidget>

// The three equal tabs of the search kinds (CLIENT, COMPANY, PRODUCT). The current one is
// underlined in the accent colour and written in white, the others dimmed. A tap on a tab asks
// for its kind; the owner makes it current.
class SearchKindTabs : public QWidget
{
    Q_OBJECT
public:
    explicit SearchKindTabs(QWidget* parent = nullptr);

    SearchType current() const { return m_current; }
    void setCurrent(SearchType type);
    // The area of the tab of `type`, for the tests.
    QRect tabRect(SearchType type) const;

    QSize sizeHint() const override;

signals:
    void kindChosen(SearchType type);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    SearchType m_current = SearchType::client;
};
