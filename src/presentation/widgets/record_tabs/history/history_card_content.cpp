/*
 * Turns appointments, reminders and log entries into the same content value, so that one card
 * widget can draw them all. Appointments and log entries come as typed models, while reminders are
 * raw JSON read through rowText and rowDeleted, which accept missing keys. Each builder picks the
 * icon, the colours and the fallback texts; nothing here touches a widget or reads the clock, as
 * the current time is passed in.
 */
#include "presentation/widgets/record_tabs/history/history_card_content.h"

#include "config/themes/fixed_palette.h"
#include "data/models/log.h"
#include "data/models/pure_helper.h"
#include "data/models/rdv.h"
#include "data/models/status.h"

#include <nlohmann/json.hpp>

namespace HistoryCards {

namespace {
// A missing or null key gives an empty text. Strings come without their JSON quotes, other values
// as their JSON text: the number 12 becomes "12".
QString rowText(const Json& row, const char* key)
{
    const auto found = row.find(key);
    if (found == row.end() || found->is_null())
        return QString();
    if (found->is_string())
        return QString::fromStdString(found->get<std::string>());
    return QString::fromStdString(found->dump());
}

// Deleted means the integer 1 or the text "1"; a missing or null key means not deleted.
bool rowDeleted(const Json& row)
{
    const auto found = row.find("is_deleted");
    if (found == row.end())
        return false;
    if (found->is_number_integer())
        return found->get<long long>() == 1;
    return found->is_string() && found->get<std::string>() == "1";
}

// The status's colour, when it names a readable one.
std::optional<QColor> historyStatusColor(const std::optional<Status>& status)
{
    if (!status || !status->color || status->color->isEmpty())
        return std::nullopt;
    // The colour text is data and may not parse: an exception or an invalid colour both end in "no
    // colour", so one bad status cannot stop the list from being drawn.
    try {
        const QColor color = PureHelper::getVelkinColor(*status->color);
        if (color.isValid())
            return color;
    } catch (const std::exception&) {
        // Not a colour: the default chip colours stand.
    }
    return std::nullopt;
}
} // namespace

HistoryCardContent appointment(
    const Rdv& rdv, const QDateTime& now, const std::optional<Status>& status)
{
    // With `now` at 10 March 09:00, an appointment of 10 March starts its day at 00:00 and is
    // past, whatever its start time; one of 11 March is upcoming.
    const QDate day = QDate::fromString(rdv.dateRdv, QStringLiteral("yyyy-MM-dd"));
    // A day that cannot be read is shown as upcoming: nothing says it is over.
    const bool past = day.isValid() && QDateTime(day, QTime(0, 0)) < now;
    HistoryCardContent card;
    card.icon = AppIcon::Glyph::event;
    card.iconColor = past ? FixedPalette::grey() : FixedPalette::green();
    card.deleted = rdv.isDeleted == 1;
    const QString reason = rdv.reason.value_or(QString());
    // An empty reason gets the fallback just like a missing one.
    card.title = reason.isEmpty() ? QStringLiteral("Sans raison") : reason;
    card.dimmed = past;
    // subtitleStruck stays false here: a deleted appointment has only its title struck through.
    card.subtitle = rdv.dateRdv + QStringLiteral(" à ") + rdv.startTime + QStringLiteral(" - ")
        + rdv.profName;
    card.chipText = rdv.statusRdv;
    // A readable status colour wins over the past/upcoming colours, and the ink is then computed
    // from it.
    if (const std::optional<QColor> color = historyStatusColor(status)) {
        card.chipColor = *color;
        card.chipInk = PureHelper::adaptiveTextColor(*color);
    } else {
        card.chipColor = past ? QColor(0x42, 0x42, 0x42) : QColor(0x4F, 0xC3, 0xF7);
        card.chipInk = Qt::white;
    }
    return card;
}

HistoryCardContent reminder(const Json& row)
{
    HistoryCardContent card;
    card.icon = AppIcon::Glyph::alarm;
    card.iconColor = FixedPalette::orange();
    card.deleted = rowDeleted(row);
    const QString subject = rowText(row, "subject");
    // The key is tested first because operator[] on a const JSON object must not be given a
    // missing key. Only a missing or null subject becomes "Rappel"; an empty one stays empty.
    card.title
        = row.contains("subject") && !row["subject"].is_null() ? subject : QStringLiteral("Rappel");
    card.subtitle = rowText(row, "reminderdate") + QStringLiteral(" - ") + rowText(row, "note");
    card.subtitleStruck = card.deleted;
    return card;
}

HistoryCardContent logEntry(const Log& log)
{
    HistoryCardContent card;
    card.icon = AppIcon::Glyph::listLines;
    card.iconColor = FixedPalette::blueAccent();
    card.deleted = log.isDeleted == 1;
    // The fallback stands only for absent data; an empty text is kept.
    card.title = log.data.value_or(QStringLiteral("Activité"));
    card.subtitle = log.action.value_or(QString()) + QStringLiteral(" - ")
        + PureHelper::getStringFromDatetimeWithtime(log.createDate);
    card.subtitleStruck = card.deleted;
    card.sideText = log.userName.value_or(QString());
    return card;
}

} // namespace HistoryCards
