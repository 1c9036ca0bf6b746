#pragma once

#include <QObject>

#include <functional>

class QScrollArea;
class QToolButton;
class QWidget;

// The two arrows beside a strip that scrolls sideways without a scroll bar (a row of tabs):
// shown only while the strip's content is wider than the strip, so that what is cut off shows
// that it is there, each disabled at its end, each scrolling by most of the strip's width. The
// strip's own items take the keyboard (they scroll into view on focus): the arrows are no stops.
class StripArrows : public QObject
{
    Q_OBJECT
public:
    // How an arrow scrolls the strip: -1 back, +1 forward.
    using Step = std::function<void(int direction)>;

    // The arrows are children of `parent`, placed by the caller on either side of `strip`. Each
    // scrolls by most of the strip's width, or as `step` does when one is given.
    StripArrows(QScrollArea* strip, QWidget* parent, Step step = {});

    QToolButton* back() const { return m_back; }
    QToolButton* forward() const { return m_forward; }

private:
    void _update();
    void _step(int direction);

    QScrollArea* m_strip;
    Step m_stepBy;
    QToolButton* m_back;
    QToolButton* m_forward;
};
