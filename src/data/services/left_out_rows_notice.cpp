/*
 * Turns counts of reference rows, by list key, into one French sentence, logs them and shows it.
 * tell() builds the sentence through text() and stops when it is empty; otherwise it logs one line
 * per entry of the map, then shows a toast for eight seconds.
 */
#include "data/services/left_out_rows_notice.h"

#include "data/platform/toast_host.h"
#include "data/services/app_logger.h"

#include <QStringList>

#include <array>
#include <chrono>

namespace {

struct ListWords
{
    const char* key;
    const char* one;
    const char* many;
};

// The bundle's lists, in its order, as the user names their rows.
constexpr std::array listWords {
    ListWords { "lstSites", "site", "sites" },
    ListWords { "lstLocals", "salle", "salles" },
    ListWords { "lstStatus", "statut", "statuts" },
    ListWords { "lstTypes", "type", "types" },
    ListWords { "lstCategories", "catégorie", "catégories" },
    ListWords { "lstReminders", "rappel", "rappels" },
    ListWords { "lstUsers", "utilisateur", "utilisateurs" },
    ListWords { "lstPublicProducts", "produit", "produits" },
    ListWords { "lstForms", "modèle de formulaire", "modèles de formulaire" },
};

} // namespace

namespace LeftOutRowsNotice {

QString text(const QMap<QString, qint64>& leftOut)
{
    QStringList parts;
    // Walks the table, not the map, so the parts follow the table's order: 12 for "lstUsers" and 1
    // for "lstLocals" give "1 salle, 12 utilisateurs".
    for (const ListWords& words : listWords) {
        const qint64 count = leftOut.value(QString::fromLatin1(words.key), 0);
        // A zero count, or a list absent from the map, adds no part.
        if (count > 0)
            parts << QString::number(count) + QLatin1Char(' ')
                    + QString::fromUtf8(count == 1 ? words.one : words.many);
    }
    if (parts.isEmpty())
        return {};
    return QStringLiteral("Données de référence incomplètes, non chargés : %1.")
        .arg(parts.join(QStringLiteral(", ")));
}

void tell(const QMap<QString, qint64>& leftOut)
{
    const QString notice = text(leftOut);
    if (notice.isEmpty())
        return;
    for (auto list = leftOut.cbegin(); list != leftOut.cend(); ++list)
        AppLogger::warning(QStringLiteral("Données de référence : %1 ligne(s) de %2 non envoyée(s)")
                               .arg(QString::number(list.value()), list.key()));
    // Without a host there is no toast, but the log lines above are already written.
    if (ToastHost* host = scaffoldMessengerKey().currentState())
        host->showToast(ToasterColor::orange, notice, std::chrono::seconds(8));
}

} // namespace LeftOutRowsNotice
