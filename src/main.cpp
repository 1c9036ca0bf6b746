/*
 * Prepares the process, creates the Qt application, then starts the start-up task detached and
 * enters the event loop. The loaders and the start-up object are locals of main, so they live
 * until exec() returns.
 */
#include "app/font_config_warm_up.h"
#include "app/form_pages_loader.h"
#include "app/pdf_pages_loader.h"
#include "app/start_up.h"
#include "data/services/detached_task.h"
#include "data/services/heap_return.h"
#include "utils/local_time_zone.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    HeapReturn::configureAllocator();
    pinLocalTimeZone();
    // Started once the environment is set: the font library reads it.
    FontConfigWarmUp fontConfig;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("AumiraOne"));
    QApplication::setOrganizationName(QStringLiteral("AumiraOne"));
    QApplication::setApplicationVersion(QStringLiteral(AUMIRA_VERSION));
    // Closing the last window does not end the event loop; something has to quit it explicitly.
    QApplication::setQuitOnLastWindowClosed(false);

    const FormPagesLoader formPages;
    const PdfPagesLoader pdfPages;
    StartUp startUp(&fontConfig);
    runDetached(startUp.main(), QStringLiteral("Démarrage"));
    return app.exec();
}
