#pragma once

#include <QList>
#include <QWidget>

class QHBoxLayout;
class QKeyEvent;
class QScrollArea;
class QToolButton;
class StripArrows;
class TabButton;

// The bar over a record view's sub-tabs: 56 pixels high on near-black with a faint bottom line,
// its buttons in a row, 8 pixels apart. A bar too narrow for the row shows an arrow at each end
// that scrolls the row by one button, and scrolls a button into view when it takes the keyboard
// focus or is shown as the current sub-tab. A button cut by an edge is not drawn. The row itself
// takes no focus: Tab goes from button to button, and so do the left and right arrow keys on a
// button that has it.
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
    // The arrows, shown while the row is wider than the bar.
    QToolButton* leftArrow() const;
    QToolButton* rightArrow() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Brings the next button cut by the bar's left (-1) or right (+1) edge into view.
    void _step(int direction);
    void _hideCutButtons();
    // Moves the focus from `from` to its neighbour on an arrow key; true when the key is used.
    bool _moveFocus(TabButton* from, const QKeyEvent* key);

    QScrollArea* m_scroll;
    QWidget* m_row;
    StripArrows* m_arrows;
    QHBoxLayout* m_rowLayout;
    QList<TabButton*> m_buttons;
};
