/*
 * Names the columns of the reminders export and finds the text of each cell by comparing the
 * column's heading. table hands value to ReportTable as a callback, together with the generation
 * line. A heading changed in all() needs the same change in value, otherwise its cells come out
 * empty.
 */
#include "presentation/widgets/left_sidebar/reminder_export_columns.h"

#include "utils/helper.h"

namespace ReminderExportColumns {

QStringList all()
{
    return { QStringLiteral("Sujet"), QStringLiteral("Date Rappel"), QStringLiteral("Heure Rappel"),
        QStringLiteral("Concerne"), QStringLiteral("Téléphone"), QStringLiteral("Lié à"),
        QStringLiteral("Note"), QStringLiteral("Site"), QStringLiteral("Date de création") };
}

namespace {
QString siteName(const std::optional<int>& id, const QList<Site>& sites)
{
    if (!id)
        return QString();
    // The first site with the id wins; an id that no site has and a site without a name both give
    // empty text.
    for (const Site& site : sites) {
        if (site.id == id)
            return site.name.value_or(QString());
    }
    return QString();
}
} // namespace

QString value(const Reminder& reminder, const QString& column, const QList<Site>& sites)
{
    if (column == QLatin1String("Sujet"))
        return reminder.subject.value_or(QString());
    if (column == QLatin1String("Date Rappel"))
        return reminder.reminderDate.value_or(QString());
    if (column == QLatin1String("Heure Rappel"))
        return reminder.time.value_or(QString());
    if (column == QLatin1String("Concerne"))
        return reminder.resourceNameConcerned.value_or(QString());
    // Accented headings are compared through QStringLiteral, because QLatin1String would read each
    // UTF-8 byte as a character of its own and find no match.
    if (column == QStringLiteral("Téléphone"))
        return reminder.smsConcerned.value_or(QString());
    if (column == QStringLiteral("Lié à"))
        return reminder.resourceNameLinked.value_or(QString());
    if (column == QLatin1String("Note"))
        return reminder.note.value_or(QString());
    if (column == QLatin1String("Site"))
        return siteName(reminder.idSite, sites);
    if (column == QStringLiteral("Date de création"))
        return Helper::getStringFromDatetime(reminder.createDate);
    return QString();
}

ReportTable table(const QList<Reminder>& reminders, const QStringList& columns, const Facts& facts)
{
    // The callback holds `facts` by reference, so it can be used only while the caller's object
    // lives.
    return ReportTable::of(reminders, columns,
        ReportTable::generatedLine(facts.generatedAt, facts.login),
        [&facts](const Reminder& reminder, const QString& column) {
            return value(reminder, column, facts.sites);
        });
}

} // namespace ReminderExportColumns
