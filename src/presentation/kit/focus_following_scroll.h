#pragma once

#include <QScrollArea>

// A scroll area that brings any of its controls into view as it takes the keyboard focus, from
// wherever the focus comes: Shift+Tab from a control above the area lands on its last control,
// which a plain scroll area leaves out of sight. The focused control stays in view as the content
// is laid out again. The area itself is no Tab stop.
class FocusFollowingScroll : public QScrollArea
{
    Q_OBJECT
public:
    explicit FocusFollowingScroll(QWidget* parent = nullptr);

private:
    void _follow(QWidget* focused);
};
