#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

// Lays a widget (a list of search results) over its window, just under a field, as wide as the
// field, instead of in a layout where showing it would push the rest of the form down. It
// follows the field as the window lays out, resizes or scrolls, and stays within the window.
class FloatBelow : public QObject
{
    Q_OBJECT
public:
    // Takes `floating` out of its layout, parents it to `anchor`'s window and keeps it under
    // `anchor` for as long as both live.
    static void attach(QWidget* floating, QWidget* anchor);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FloatBelow(QWidget* floating, QWidget* anchor);

    void _place();

    QPointer<QWidget> m_floating;
    QPointer<QWidget> m_anchor;
};
