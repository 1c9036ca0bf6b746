#pragma once

#include "data/models/json.h"
#include "json_test_support.h"

#include <QString>
#include <QStringList>

// Small helpers for record tests: read a JSON text as a given kind of record and look at one
// member or written key of the result.
namespace RecordProbe {

// The outcome that marks a read that failed.
inline const QString fails = QStringLiteral("<fails>");
// The outcome of an absent member.
inline const QString absentMember = QStringLiteral("<absent>");
// The keys that every stored row carries.
inline const QStringList baseKeys
    = { "id", "id_client", "is_deleted", "create_date", "update_date", "userid_create" };

using JsonTest::parse;
QStringList keysOf(const Json& json);

// Reads `json` as a record of `kind` ("Address", "Contact", ...) and answers:
// - for a probe ".name": the member read by name (dates as ISO-8601 texts, absent as `absent`);
// - for any other probe: the JSON text that the record's writer gives under that key;
// - `fails` when the reader throws.
QString readAndProbe(const QString& kind, const QByteArray& json, const QString& probe);
// The writer's output of the record read from `json`.
Json readAndWrite(const QString& kind, const QByteArray& json);

} // namespace RecordProbe
