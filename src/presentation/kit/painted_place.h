#pragma once

#include <QSpacerItem>

// A place in a layout that its widget paints itself (a picture, a rule): sized as a spacer, but
// counted as an item, so that the layout keeps its spacing around it as around a widget.
class PaintedPlace : public QSpacerItem
{
public:
    using QSpacerItem::QSpacerItem;

    bool isEmpty() const override { return false; }
};
