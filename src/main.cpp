#include "app/start_up.h"
#include "data/services/detached_task.h"
#include "presentation/web/installed_form_pages.h"
#include "utils/local_time_zone.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    pinLocalTimeZone();
    InstalledFormPages::prepareApplication();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("AumiraOne"));
    QApplication::setOrganizationName(QStringLiteral("AumiraOne"));
    QApplication::setApplicationVersion(QStringLiteral(AUMIRA_VERSION));
    QApplication::setQuitOnLastWindowClosed(false);

    const InstalledFormPages formPages;
    StartUp startUp;
    runDetached(startUp.main(), QStringLiteral("Démarrage"));
    return app.exec();
}
