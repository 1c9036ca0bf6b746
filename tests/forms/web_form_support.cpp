#include "web_form_support.h"

#include "test_registry.h"

#include "data/platform/form_page.h"
#include "presentation/web/form_page_scheme.h"

#include <QCoreApplication>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <memory>
#include <optional>

namespace {
// The web engine runs for real: as root without its sandbox, and without a GPU.
const TestRegistry::BeforeApplication webEngineStart([] {
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    FormPageScheme::registerScheme();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
});
} // namespace

InstalledWebFormPages::InstalledWebFormPages()
{
    // No page kept ready for a next tab unless a test asks for it: the machine is spared the
    // renderer.
    m_pages.setKeepsSpare(false);
    PlatformSeams seams = Environment::current().seams();
    seams.formPages = this;
    Environment::current().installSeams(seams);
}

InstalledWebFormPages::~InstalledWebFormPages()
{
    PlatformSeams seams = Environment::current().seams();
    seams.formPages = nullptr;
    Environment::current().installSeams(seams);
}

FormPage* InstalledWebFormPages::create(QObject* parent)
{
    FormPage* page = m_pages.create(parent);
    if (page) {
        page->setLoadDeadline(std::chrono::milliseconds(TestWaits::heavyReceiptMs));
        page->setAnswerDeadline(std::chrono::milliseconds(TestWaits::heavyReceiptMs));
    }
    return page;
}

QVariant WebFormProbe::evaluate(FormPage* page, const QString& expression)
{
    auto* view = page->widget()->findChild<QWebEngineView*>();
    if (!view)
        return {};
    // Shared: an answer that comes after the wait must still have somewhere to go.
    auto answer = std::make_shared<std::optional<QVariant>>();
    view->page()->runJavaScript(expression, [answer](const QVariant& value) { *answer = value; });
    if (!QTest::qWaitFor([&answer] { return answer->has_value(); }, TestWaits::receiptMs))
        return {};
    return **answer;
}

QWidget* WebFormProbe::keyTarget(FormPage* page)
{
    auto* view = page->widget()->findChild<QWebEngineView*>();
    return view ? view->focusProxy() : nullptr;
}
