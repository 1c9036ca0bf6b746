#pragma once

// A process's memory figures as the kernel reports them in /proc/<pid>/status.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstring>

namespace ProcStatus {

// The figure of `field` ("VmRSS:", "VmHWM:", …) in KiB, of process `pid` (0: this process);
// -1 when it cannot be read.
inline qint64 kib(const char* field, qint64 pid = 0)
{
    QFile status(
        pid > 0 ? QStringLiteral("/proc/%1/status").arg(pid) : QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qsizetype(std::strlen(field)))
                .trimmed()
                .split(' ')
                .value(0)
                .toLongLong();
    }
    return -1;
}

} // namespace ProcStatus
