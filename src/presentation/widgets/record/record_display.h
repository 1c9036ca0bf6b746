#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

#include <optional>

class MotherObject;
class ReferenceDataNotifier;

// How the general tabs word the values that every record shows the same way; the lookups answer
// as if the lists were empty while the reference data is not loaded.
class RecordDisplay
{
public:
    RecordDisplay() = delete;

    // `text` when it is present and not empty, else "---".
    static QString orDashes(const std::optional<QString>& text);
    // The colour of the first status of `resource` named `status` (its French name), when it has
    // one; otherwise green accent for an active record, red accent for an inactive one.
    static QColor statusColor(const QString& resource, const std::optional<QString>& status,
        bool active, const ReferenceDataNotifier* referenceData);
    // The login of the user who created the record, else "Système".
    static QString creatorName(
        const MotherObject& record, const ReferenceDataNotifier* referenceData);
    // "Créé le", "Par" and "Mis à jour" of the record's details box: the dates as yyyy-MM-dd
    // (empty when absent) and the creator's login.
    static QStringList recordDetails(
        const MotherObject& record, const ReferenceDataNotifier* referenceData);
};
