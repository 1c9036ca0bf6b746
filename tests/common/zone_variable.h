#pragma once

#include <QByteArray>
#include <QtGlobal>

// Restores the TZ environment variable, when it goes, as it was when it was made.
class ZoneVariable
{
public:
    ZoneVariable()
        : m_wasSet(qEnvironmentVariableIsSet("TZ"))
        , m_value(qgetenv("TZ"))
    { }
    ~ZoneVariable()
    {
        if (m_wasSet)
            qputenv("TZ", m_value);
        else
            qunsetenv("TZ");
    }
    ZoneVariable(const ZoneVariable&) = delete;
    ZoneVariable& operator=(const ZoneVariable&) = delete;

private:
    bool m_wasSet;
    QByteArray m_value;
};
