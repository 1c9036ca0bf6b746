#include "app/start_up.h"
#include "data/platform/environment.h"
#include "data/services/detached_task.h"
#include "presentation/web/form_page_scheme.h"
#include "presentation/web/web_form_pages.h"
#include "utils/local_time_zone.h"

#include <QApplication>

namespace {
// The form pages for the program's run; their seam is taken back before they go.
class InstalledFormPages
{
public:
    InstalledFormPages()
    {
        PlatformSeams seams = Environment::current().seams();
        seams.formPages = &m_pages;
        Environment::current().installSeams(seams);
    }
    ~InstalledFormPages()
    {
        PlatformSeams seams = Environment::current().seams();
        seams.formPages = nullptr;
        Environment::current().installSeams(seams);
    }
    InstalledFormPages(const InstalledFormPages&) = delete;
    InstalledFormPages& operator=(const InstalledFormPages&) = delete;

private:
    WebFormPages m_pages;
};
} // namespace

int main(int argc, char* argv[])
{
    pinLocalTimeZone();
    // The web engine wants both before the application object.
    FormPageScheme::registerScheme();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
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
