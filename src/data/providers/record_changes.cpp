#include "data/providers/record_changes.h"

#include <QList>

#include <utility>

namespace {
// The record tables and the kind of their records.
const QList<std::pair<QString, QString>>& recordTables()
{
    static const QList<std::pair<QString, QString>> tables {
        { QStringLiteral("person.contact"), QStringLiteral("person") },
        { QStringLiteral("person.company"), QStringLiteral("company") },
        { QStringLiteral("product.item"), QStringLiteral("product") },
    };
    return tables;
}

// The kind that a child row's resource names: "person", or the same with the prefix of the
// information lines ("ex_person"). The information of a product line ("product_person") names
// the line, not the record.
std::optional<QString> kindOfResource(const QString& resource)
{
    for (const auto& [table, kind] : recordTables()) {
        Q_UNUSED(table);
        if (resource == kind || resource == QStringLiteral("ex_") + kind)
            return kind;
    }
    return std::nullopt;
}

bool isIgnored(const QString& table)
{
    return table == QLatin1String("public.log") || table == QLatin1String("public.settings");
}
} // namespace

std::optional<RecordRef> RecordChanges::recordOf(const SavedRow& row)
{
    if (isIgnored(row.table))
        return std::nullopt;
    for (const auto& [table, kind] : recordTables()) {
        if (row.table == table)
            return row.id > 0 ? std::optional<RecordRef>(RecordRef { kind, row.id }) : std::nullopt;
    }
    const std::optional<QString> kind = kindOfResource(row.resource);
    if (!kind || row.idResource <= 0)
        return std::nullopt;
    return RecordRef { *kind, row.idResource };
}

bool RecordChanges::touchesAgenda(const SavedRow& row)
{
    return row.table.startsWith(QLatin1String("agenda."));
}

QString RecordChanges::classNameOf(const QString& kind)
{
    if (kind == QLatin1String("person"))
        return QStringLiteral("Contact");
    if (kind == QLatin1String("company"))
        return QStringLiteral("Company");
    if (kind == QLatin1String("product"))
        return QStringLiteral("Item");
    return QString();
}

void RecordChanges::announce(const SavedRow& row)
{
    if (const std::optional<RecordRef> record = recordOf(row))
        emit recordChanged(*record);
    if (touchesAgenda(row))
        emit agendaChanged();
}
