#pragma once

#include <QScrollArea>

// Holds a row of panes that fills the view's height and, where the view is narrower than the
// row's minimum width (a 1200-wide window with both sidebars open), scrolls sideways rather than
// squeezing the panes over one another.
class SidewaysScroll : public QScrollArea
{
    Q_OBJECT
public:
    // `body` becomes the scrolled widget; give it the minimum width its panes need.
    explicit SidewaysScroll(QWidget* body, QWidget* parent = nullptr);
};
