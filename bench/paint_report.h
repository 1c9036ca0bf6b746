#pragma once

// Shared by the start-up benchmark's two children: once a top-level window has been painted,
// prints "painted <resident kB>"; once the window has settled (what follows its first frame has
// run: settledDelay later), prints "settled <resident kB>" and ends the process.

#include "proc_status.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

class PaintReport : public QObject
{
public:
    // Past the second that the work left for after the first frame may wait for it.
    static constexpr int settledDelay = 2000;

    static long residentKilobytes() { return long(std::max<qint64>(0, ProcStatus::kib("VmRSS:"))); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!m_seen && event->type() == QEvent::Paint && watched->isWidgetType()
            && static_cast<QWidget*>(watched)->isWindow()) {
            m_seen = true;
            // Reported once the whole window, children included, has been painted.
            QTimer::singleShot(0, [] {
                std::printf("painted %ld\n", residentKilobytes());
                std::fflush(stdout);
            });
            QTimer::singleShot(settledDelay, [] {
                std::printf("settled %ld\n", residentKilobytes());
                std::fflush(stdout);
                std::_Exit(0);
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_seen = false;
};
