#pragma once

#include <QObject>

// The common base of every state holder: views and derived holders connect to changed()
// and read the new value when it fires.
class NotifierBase : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    // Emitted after every replacement of the held value.
    void changed();
};
