// One session of the program, for form_page_bench: it starts as main() does (the form pages and
// the PDF pages as the plugins it loads when first needed), signs in to the demo tenant on the
// server that HOME's settings name, goes as far as its mode says, waits for the window to settle
// and prints "memory <proportional MiB> <resident MiB> <processes>" of itself and every process
// below it.
//   form_session_child none      the main window, nothing opened
//   form_session_child record    a contact opened (Sophie Bernard), its FORMULAIRES never clicked
//   form_session_child form      the same, then FORMULAIRES and her form opened in its page

#include "app/font_config_warm_up.h"
#include "app/form_pages_loader.h"
#include "app/pdf_pages_loader.h"
#include "app/start_up.h"
#include "data/models/contact.h"
#include "data/providers/app_container.h"
#include "data/services/detached_task.h"
#include "family_memory.h"
#include "presentation/pages/login_page.h"
#include "presentation/pages/record/record_detail_view.h"
#include "presentation/widgets/record_tabs/forms/form_tab.h"
#include "presentation/widgets/record_tabs/record_list_frame.h"
#include "presentation/widgets/tab_button.h"
#include "utils/helper.h"
#include "utils/local_time_zone.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <functional>

#include <nlohmann/json.hpp>

namespace {
constexpr int demoContact = 10;
constexpr int demoFilledForm = 4;

// Notes the moment of the last paint of any widget.
class PaintClock : public QObject
{
public:
    QElapsedTimer sinceLastPaint;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            sinceLastPaint.start();
        return QObject::eventFilter(watched, event);
    }
};

// Runs the event loop until `done` holds, or `ms` have passed; answers `done`.
bool waitFor(const std::function<bool()>& done, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Waits until nothing has been painted for `quietMs` (at most a minute).
bool settle(const PaintClock& paints, int quietMs)
{
    return waitFor([&] { return paints.sinceLastPaint.elapsed() >= quietMs; }, 60000);
}

template<typename View> View* shownView()
{
    for (QWidget* widget : QApplication::allWidgets()) {
        if (auto* view = qobject_cast<View*>(widget); view && view->isVisible())
            return view;
    }
    return nullptr;
}

void click(QWidget* widget)
{
    const QPoint at = widget->rect().center();
    QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton,
        Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton,
        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QApplication::sendEvent(widget, &release);
}

int fail(const char* why)
{
    std::fprintf(stderr, "form_session_child: %s\n", why);
    return 1;
}
} // namespace

int main(int argc, char* argv[])
{
    pinLocalTimeZone();
    FontConfigWarmUp fontConfig;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("AumiraOne"));
    QApplication::setOrganizationName(QStringLiteral("AumiraOne"));
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setCursorFlashTime(0);
    const QByteArray mode = argc > 1 ? QByteArray(argv[1]) : QByteArray("none");
    const FormPagesLoader formPages(QStringLiteral(AUMIRA_WEB_PLUGIN_DIR));
    const PdfPagesLoader pdfPages(QStringLiteral(AUMIRA_PDF_PLUGIN_DIR));
    StartUp startUp(&fontConfig);
    runDetached(startUp.main(), QStringLiteral("Démarrage"));
    PaintClock paints;
    app.installEventFilter(&paints);

    LoginPage* login = nullptr;
    if (!waitFor([&] { return (login = shownView<LoginPage>()) != nullptr; }, 20000))
        return fail("the login window did not show");
    settle(paints, 1000);
    login->passwordField()->setText(qEnvironmentVariable("AUMIRA_DEMO_PASSWORD"));
    if (login->emailField()->text().isEmpty())
        login->emailField()->setText(QStringLiteral("admin@demo.local"));
    if (login->codeClientField()->text().isEmpty())
        login->codeClientField()->setText(QStringLiteral("DEMO"));
    QLineEdit* field = login->passwordField();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(field, &enter);
    if (!waitFor([] { return shownView<LoginPage>() == nullptr; }, 30000))
        return fail("the sign-in did not end");
    settle(paints, 1500);

    if (mode != "none") {
        const auto contact
            = std::make_shared<const Contact>(Contact::fromJson({ { "id", demoContact },
                { "id_client", 1 }, { "firstname", "Sophie" }, { "lastname", "Bernard" } }));
        Helper::openTab(*startUp.rootContainer(), contact);
        RecordDetailView* record = nullptr;
        if (!waitFor([&] { return (record = shownView<RecordDetailView>()) != nullptr; }, 30000))
            return fail("the contact did not open");
        settle(paints, 1500);
        if (mode == "form") {
            FormTab* forms = nullptr;
            for (int i = 0; i < record->subTabCount() && !forms; ++i) {
                if ((forms = qobject_cast<FormTab*>(record->subTab(i))))
                    click(record->button(i));
            }
            if (!forms || !waitFor([forms] { return !forms->frame()->rows().isEmpty(); }, 30000))
                return fail("the contact's forms did not show");
            bool loaded = false;
            QObject::connect(forms, &FormTab::pageLoaded, [&loaded] { loaded = true; });
            forms->openListedFormById(demoFilledForm);
            if (!waitFor([&loaded] { return loaded; }, 60000))
                return fail("the form did not load");
            // The page kept ready for a next tab comes a second after.
            settle(paints, 3000);
        }
    }
    const FamilyMemory::Figures memory = FamilyMemory::ofThisProcess();
    std::printf(
        "memory %.1f %.1f %d\n", memory.proportionalMiB, memory.residentMiB, memory.processes);
    std::fflush(stdout);
    std::_Exit(0);
}
