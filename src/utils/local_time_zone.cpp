/*
 * Points TZ at the system's zone file, unless TZ is already set, even to nothing, or the file is
 * absent.
 */
#include "utils/local_time_zone.h"

#include <QFileInfo>
#include <QtGlobal>

void pinLocalTimeZone()
{
    static const char zoneFile[] = "/etc/localtime";
    if (qEnvironmentVariableIsSet("TZ") || !QFileInfo::exists(QString::fromLatin1(zoneFile)))
        return;
    qputenv("TZ", QByteArray(":") + zoneFile);
}
