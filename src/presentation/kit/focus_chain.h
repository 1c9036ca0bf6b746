#pragma once

#include <QList>

class QWidget;

// The order in which Tab walks a screen's controls, where the order of creation is not the one
// to keep (controls made again as the screen changes, a web view whose inner view comes later).
namespace FocusChain {

// The widget that takes the focus for `widget`: the end of its chain of focus proxies.
QWidget* target(QWidget* widget);

// The descendants of `root` that Tab may stop on (taking the focus by Tab, no focus proxy, not
// hidden on purpose), in the order of the window's focus chain.
QList<QWidget*> stopsWithin(QWidget* root);

// Makes Tab go through `stops` in their order (each taken as its target); null entries are
// skipped. The control that followed the first of them keeps following the last.
void link(const QList<QWidget*>& stops);

// The nearest control before `widget` in its window's Tab order that Tab may stop on and that is
// not inside `widget`; null when there is none.
QWidget* stopBefore(QWidget* widget);

// Makes `widgets` follow one another in the window's focus chain, in their order, from the first
// of them, which keeps its place; the widgets that stood among them follow the last. Every
// widget moves, whatever focus it takes, so that a container stays with what it holds (a
// widget that takes none and hands the focus to a proxy stays where it is). Each widget costs
// about the same however many were moved before it: a list of thousands of cards is threaded in
// a time that grows with its length.
void thread(const QList<QWidget*>& widgets);

} // namespace FocusChain
