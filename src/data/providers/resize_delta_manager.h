#pragma once

#include "data/providers/state_notifier.h"

#include <QMap>

// The pending height changes of the agenda's appointments while their lower edge is dragged:
// appointment id to a change in logical pixels.
class ResizeDeltaManager : public StateNotifier<QMap<int, double>>
{
    Q_OBJECT
public:
    explicit ResizeDeltaManager(QObject* parent = nullptr)
        : StateNotifier({}, parent)
    { }

    // Holds `delta` for `id`, replacing an earlier one.
    void updateDelta(int id, double delta);
    // Forgets the delta of `id`; nothing (and no notice) when it has none.
    void clearDelta(int id);
};
