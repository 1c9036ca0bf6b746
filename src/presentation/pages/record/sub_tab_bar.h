#pragma once

#include <QList>
#include <QWidget>

class QHBoxLayout;
class QScrollArea;
class TabButton;

// The bar over a record view's sub-tabs: 56 pixels high on near-black with a faint bottom line,
// its buttons in a row that scrolls sideways, 8 pixels apart. A narrow bar scrolls a button into
// view when it takes the keyboard focus or is shown as the current sub-tab.
class SubTabBar : public QWidget
{
    Q_OBJECT
public:
    explicit SubTabBar(QWidget* parent = nullptr);

    // Appends a button; the bar owns it.
    void addButton(TabButton* button);
    const QList<TabButton*>& buttons() const { return m_buttons; }
    // Scrolls the row so that `button`, one of the bar's, is wholly in view.
    void ensureVisible(TabButton* button);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QScrollArea* m_scroll;
    QWidget* m_row;
    QHBoxLayout* m_rowLayout;
    QList<TabButton*> m_buttons;
};
