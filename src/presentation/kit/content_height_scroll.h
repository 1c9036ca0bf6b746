#pragma once

#include "presentation/kit/focus_following_scroll.h"

// A scroll area that asks for its content's whole height, counted again whenever the content
// changes: where its layout has the room, it shows the content whole and no scroll bar; where it
// has not, it scrolls up and down (never sideways), bringing each control into view as it takes
// the keyboard focus.
class ContentHeightScroll : public FocusFollowingScroll
{
    Q_OBJECT
public:
    // `content` becomes the scrolled widget, as wide as the area.
    explicit ContentHeightScroll(QWidget* content, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
