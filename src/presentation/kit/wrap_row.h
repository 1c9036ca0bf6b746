#pragma once

#include <QWidget>

class QBoxLayout;

// A row of two groups: side by side while the row is as wide as both want, the second group
// below the first otherwise, so that the first (a title with its arrows) keeps the whole width
// rather than being cut to make room for the second (its tools). The first group takes what the
// row has to spare; the row may be as narrow as the wider group's minimum. Its height follows its
// width, so that the layout holding it gives it the height of its arrangement in the pass that
// gives it its width, instead of laying everything out again once it has wrapped or unwrapped.
class WrapRow : public QWidget
{
    Q_OBJECT
public:
    explicit WrapRow(QWidget* parent = nullptr);

    // The two groups, children of the row from the start: widgets built in them are never moved
    // under the style sheet afterwards (a combo box moved so builds its popup, which stays in
    // Qt's style sheet cache for good).
    QWidget* lead() const { return m_lead; }
    QWidget* tail() const { return m_tail; }
    bool isWrapped() const { return m_wrapped; }
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Whether the groups go one below the other in `width` (inside the row's margins).
    bool _wrapsAt(int width) const;
    // The height of the groups, without the row's margins, in `width`.
    int _groupsHeight(int width) const;
    void _arrange(int width);

    QWidget* m_lead;
    QWidget* m_tail;
    QBoxLayout* m_layout;
    bool m_wrapped = false;
};
