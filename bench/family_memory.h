#pragma once

// The memory of this process and of every process started below it (the web engine's zygote,
// renderers and GPU process), summed, as the kernel reports it in /proc.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <map>
#include <vector>

namespace FamilyMemory {

struct Figures
{
    int processes = 0;
    // Resident: each process counts every page it maps, so the web engine's libraries, mapped by
    // each of its processes, count once per process.
    double residentMiB = 0;
    // Proportional: a page shared by n processes counts 1/n in each, so the sum is what the family
    // takes from the machine.
    double proportionalMiB = 0;
};

// The parent of process `pid`, or 0 when it is gone.
inline int parentOf(int pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    // "pid (name) state ppid ...": the name may hold spaces and brackets, so read after the last.
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 1 ? fields.at(1).toInt() : 0;
}

// This process and its descendants, found through each process's parent: /proc's children lists
// hold only what one thread started, and the web engine may start processes from any thread.
inline std::vector<int> processFamily()
{
    std::multimap<int, int> children;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString& entry : entries) {
        bool number = false;
        const int pid = entry.toInt(&number);
        if (number)
            children.emplace(parentOf(pid), pid);
    }
    std::vector<int> family { int(QCoreApplication::applicationPid()) };
    for (std::size_t i = 0; i < family.size(); ++i) {
        const auto [first, last] = children.equal_range(family[i]);
        for (auto child = first; child != last; ++child)
            family.push_back(child->second);
    }
    return family;
}

inline double kibField(const QByteArray& line, const char* name)
{
    return line.mid(int(qstrlen(name))).trimmed().split(' ').first().toDouble();
}

inline Figures ofThisProcess()
{
    Figures memory;
    for (int pid : processFamily()) {
        QFile rollup(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
        if (!rollup.open(QIODevice::ReadOnly))
            continue;
        ++memory.processes;
        for (const QByteArray& line : rollup.readAll().split('\n')) {
            if (line.startsWith("Rss:"))
                memory.residentMiB += kibField(line, "Rss:") / 1024.0;
            else if (line.startsWith("Pss:"))
                memory.proportionalMiB += kibField(line, "Pss:") / 1024.0;
        }
    }
    return memory;
}

} // namespace FamilyMemory
