/*
 * Turns a JSON text into one of ten record kinds picked by name, and reports one member, one
 * written key or the whole written object in a form that tests can compare. The name selects a
 * factory from a static table; from there on the record is handled through its MotherObject base.
 */
#include "record_probe.h"

#include "data/models/action_permission.h"
#include "data/models/address.h"
#include "data/models/communication.h"
#include "data/models/company.h"
#include "data/models/contact.h"
#include "data/models/contact_company.h"
#include "data/models/extra_info.h"
#include "data/models/item.h"
#include "data/models/item_resource.h"
#include "data/models/read_errors.h"
#include "data/models/relation.h"
#include "utils/helper.h"

#include <QDateTime>
#include <QHash>

#include <functional>
#include <memory>

#include <nlohmann/json.hpp>

namespace {
using Reader = std::function<std::unique_ptr<MotherObject>(const Json&)>;

// Gives the static fromJson of T the common Reader signature; T must derive from MotherObject for
// the pointer to convert.
template<typename T> Reader readerOf()
{
    return [](const Json& json) { return std::make_unique<T>(T::fromJson(json)); };
}

std::unique_ptr<MotherObject> read(const QString& kind, const Json& json)
{
    static const QHash<QString, Reader> readers = {
        { QStringLiteral("Address"), readerOf<Address>() },
        { QStringLiteral("Communication"), readerOf<Communication>() },
        { QStringLiteral("ExtraInfo"), readerOf<ExtraInfo>() },
        { QStringLiteral("ItemResource"), readerOf<ItemResource>() },
        { QStringLiteral("Relation"), readerOf<Relation>() },
        { QStringLiteral("ContactCompany"), readerOf<ContactCompany>() },
        { QStringLiteral("Contact"), readerOf<Contact>() },
        { QStringLiteral("Company"), readerOf<Company>() },
        { QStringLiteral("ActionPermission"), readerOf<ActionPermission>() },
        { QStringLiteral("Item"), readerOf<Item>() },
    };
    // A new kind needs an entry in the table: an unlisted one yields an empty std::function, and
    // calling that throws std::bad_function_call, not a read error.
    Q_ASSERT(readers.contains(kind));
    return readers.value(kind)(json);
}

QString shown(const QVariant& value)
{
    if (!value.isValid())
        return RecordProbe::absentMember;
    if (value.metaType() == QMetaType::fromType<QDateTime>())
        return Helper::toIso8601String(value.toDateTime());
    // Bytes are shown as hex, so the byte 65 gives "41".
    if (value.metaType() == QMetaType::fromType<QByteArray>())
        return QString::fromLatin1(value.toByteArray().toHex());
    return value.toString();
}
} // namespace

namespace RecordProbe {

QStringList keysOf(const Json& json)
{
    QStringList keys;
    for (const auto& item : json.items())
        keys << toQString(item.key());
    return keys;
}

QString readAndProbe(const QString& kind, const QByteArray& json, const QString& probe)
{
    std::unique_ptr<MotherObject> record;
    // Just these two exception types become `fails`; another type passes on to the test.
    try {
        record = read(kind, parse(json));
    } catch (const JsonTypeError&) {
        return fails;
    } catch (const FormatError&) {
        return fails;
    }
    if (probe.startsWith(QLatin1Char('.')))
        return shown(record->member(probe.mid(1)));
    const Json written = record->toJson();
    const auto it = written.find(probe.toStdString());
    // dump() keeps the JSON type visible: a text has its quotes, a number has none, and a key
    // written as null gives "null", not `absentMember`.
    return it == written.end() ? absentMember : toQString(it->dump());
}

// Catches nothing, so a row that does not read throws into the calling test.
Json readAndWrite(const QString& kind, const QByteArray& json)
{
    return read(kind, parse(json))->toJson();
}

} // namespace RecordProbe
