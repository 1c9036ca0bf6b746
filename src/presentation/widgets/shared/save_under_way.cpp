/*
 * Words the notice for an editor closed during its save and shows it as an orange toast; the text
 * can also be had without showing it.
 */
#include "presentation/widgets/shared/save_under_way.h"

#include "data/platform/toast_host.h"
#include "utils/helper.h"

namespace SaveUnderWay {

QString closedDuringSaveText(const QString& work)
{
    return QStringLiteral("Fermé pendant l'enregistrement de %1 : il est peut-être déjà fait. "
                          "Ce qui est enregistré est relu et affiché.")
        .arg(work);
}

void tellClosedDuringSave(const QString& work)
{
    Helper::showToaster(ToasterColor::orange, closedDuringSaveText(work));
}

} // namespace SaveUnderWay
