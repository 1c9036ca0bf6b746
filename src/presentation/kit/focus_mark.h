#pragma once

#include <QObject>
#include <QPointer>

class QApplication;
class QFocusFrame;
class QWidget;

// The ring that shows where the keyboard focus is, on every control of the program: one focus
// frame that follows the focus over the whole application and that the style draws over the
// focused control's edge, in the look's colour made to read on what surrounds it. The focus given
// by a click shows no ring.
class FocusMark : public QObject
{
    Q_OBJECT
public:
    // Installs the mark over `app`; once, however often asked.
    static void install(QApplication& app);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit FocusMark(QObject* parent);

    // Puts the ring round `widget`, or takes it away when `widget` is null.
    void _markOnly(QWidget* widget);

    // Parented to the marked control's parent: gone with it, built again for the next.
    QPointer<QFocusFrame> m_frame;
};
