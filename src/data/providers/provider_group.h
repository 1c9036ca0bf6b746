#pragma once

#include <QObject>

// Base of the state container and of its groups of holders. Every holder is built on first use
// through `lazy` and lives as long as its owner.
class ProviderGroup : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    // The holder in `slot` (a raw, unique or shared pointer), made by `make()` the first time it is
    // asked for.
    template<typename Slot, typename Make> static Slot& lazy(Slot& slot, Make&& make)
    {
        if (!slot)
            slot = make();
        return slot;
    }
};
