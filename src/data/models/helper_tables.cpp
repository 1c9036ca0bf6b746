/*
 * Pairs the class names of records with the schema-qualified tables that hold them, as one fixed
 * list shared by its callers.
 */
#include "data/models/pure_helper.h"

const QList<std::pair<QString, QString>>& PureHelper::classNameTable()
{
    // The list is built on the first call and lives until the program ends, so the returned
    // reference stays valid and later calls cost no copy. Class names and tables each appear once,
    // which lets a search run in either direction. The first text has to equal the class name
    // exactly, as "Item" does for Item::className().
    static const QList<std::pair<QString, QString>> table {
        { QStringLiteral("Rdv"), QStringLiteral("agenda.rdv") },
        { QStringLiteral("Period"), QStringLiteral("agenda.periode") },
        { QStringLiteral("DayTemplate"), QStringLiteral("agenda.day_template") },
        { QStringLiteral("ServerSetting"), QStringLiteral("public.settings") },
        { QStringLiteral("FormModel"), QStringLiteral("public.form") },
        { QStringLiteral("Case"), QStringLiteral("public.case") },
        { QStringLiteral("CaseHistory"), QStringLiteral("public.case_history") },
        { QStringLiteral("Reminder"), QStringLiteral("public.reminder") },
        { QStringLiteral("Type"), QStringLiteral("public.type") },
        { QStringLiteral("Status"), QStringLiteral("public.status") },
        { QStringLiteral("Document"), QStringLiteral("public.document") },
        { QStringLiteral("Category"), QStringLiteral("public.category") },
        { QStringLiteral("Log"), QStringLiteral("public.log") },
        { QStringLiteral("Site"), QStringLiteral("location.site") },
        { QStringLiteral("Local"), QStringLiteral("location.local") },
        { QStringLiteral("Bill"), QStringLiteral("account.bill") },
        { QStringLiteral("Item"), QStringLiteral("product.item") },
        { QStringLiteral("ItemResource"), QStringLiteral("product.item_resource") },
    };
    return table;
}
