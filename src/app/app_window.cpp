#include "app/app_window.h"

#include "presentation/kit/after_first_paint.h"
#include "utils/bundled_assets.h"

#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QIcon>
#include <QScreen>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>

namespace {
using namespace std::chrono_literals;

// The longest the icon waits for a window that is not painted (never shown, left minimised).
constexpr auto iconLimit = 1s;
} // namespace

AppWindow::AppWindow(QObject* parent)
    : WindowManager(parent)
    , m_window(new QWidget)
{
    // The program's logo marks its windows and the about box. Given once the window has painted
    // its first frame: the window system's copies of it would otherwise hold that frame back.
    new AfterFirstPaint(m_window, iconLimit,
        [] { QGuiApplication::setWindowIcon(QIcon(QPixmap::fromImage(BundledAssets::logo()))); });
    m_window->setAttribute(Qt::WA_DeleteOnClose, false);
    m_window->installEventFilter(this);
    auto* layout = new QVBoxLayout(m_window);
    layout->setContentsMargins(0, 0, 0, 0);
}

AppWindow::~AppWindow()
{
    delete m_window;
}

void AppWindow::setContent(QWidget* content)
{
    m_window->layout()->addWidget(content);
}

bool AppWindow::isFullScreen() const
{
    return m_window->isFullScreen();
}

void AppWindow::setFullScreen(bool fullScreen)
{
    m_window->setWindowState(fullScreen ? (m_window->windowState() | Qt::WindowFullScreen)
                                        : (m_window->windowState() & ~Qt::WindowFullScreen));
}

bool AppWindow::isMaximized() const
{
    return m_window->isMaximized();
}

void AppWindow::unmaximize()
{
    m_window->setWindowState(m_window->windowState() & ~Qt::WindowMaximized);
}

bool AppWindow::isMinimized() const
{
    return m_window->isMinimized();
}

void AppWindow::restore()
{
    m_window->setWindowState(m_window->windowState() & ~Qt::WindowMinimized);
}

QSize AppWindow::size() const
{
    return m_window->size();
}

void AppWindow::setSize(const QSize& size, bool animate)
{
    if (m_resize)
        m_resize->stop();
    if (!animate || !m_window->isVisible()) {
        m_window->resize(size);
        return;
    }
    if (!m_resize) {
        m_resize = new QVariantAnimation(this);
        m_resize->setDuration(200);
        connect(m_resize, &QVariantAnimation::valueChanged, this, &AppWindow::stepResize);
    }
    m_resize->setStartValue(m_window->size());
    m_resize->setEndValue(size);
    m_resizeAsked.start();
    m_resize->start();
}

// The animation's own clock starts some event-loop turns after it is asked to run, after whatever
// the window builds meanwhile; its first step catches up with the time since the request, so
// that work skips frames instead of pushing the end back.
void AppWindow::stepResize(const QVariant& size)
{
    if (m_resizeAsked.isValid() && m_resize->currentTime() > 0) {
        const qint64 asked = m_resizeAsked.elapsed();
        m_resizeAsked.invalidate();
        if (asked > m_resize->currentTime()) {
            // Steps again, at once, to the size of that time.
            m_resize->setCurrentTime(
                static_cast<int>(std::min<qint64>(asked, m_resize->duration())));
            return;
        }
    }
    m_window->resize(size.toSize());
}

QSize AppWindow::minimumSize() const
{
    return m_window->minimumSize();
}

void AppWindow::setMinimumSize(const QSize& size)
{
    m_window->setMinimumSize(size);
}

void AppWindow::center()
{
    QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect area = screen->availableGeometry();
    if (area.isEmpty())
        area = screen->geometry();
    // During an animated resize the window is centred on the size it is heading for, not on
    // the size it still has.
    QSize size = m_window->size();
    if (m_resize && m_resize->state() == QAbstractAnimation::Running)
        size = m_resize->endValue().toSize().expandedTo(m_window->minimumSize());
    const QRect geometry = m_window->geometry();
    const QRect frameNow = m_window->frameGeometry();
    const QMargins frameMargins(geometry.left() - frameNow.left(), geometry.top() - frameNow.top(),
        frameNow.right() - geometry.right(), frameNow.bottom() - geometry.bottom());
    QRect frame(QPoint(), size.grownBy(frameMargins));
    frame.moveCenter(area.center());
    m_window->move(frame.topLeft());
}

QString AppWindow::title() const
{
    return m_window->windowTitle();
}

void AppWindow::setTitle(const QString& title)
{
    m_window->setWindowTitle(title);
}

void AppWindow::setPreventClose(bool prevent)
{
    m_preventClose = prevent;
}

void AppWindow::show()
{
    m_window->show();
}

void AppWindow::focus()
{
    m_window->raise();
    m_window->activateWindow();
}

bool AppWindow::isVisible() const
{
    return m_window->isVisible();
}

void AppWindow::destroy()
{
    m_destroying = true;
    m_window->close();
    QCoreApplication::quit();
}

void AppWindow::close()
{
    if (!m_preventClose) {
        destroy();
        return;
    }
    // Through the window's own close event, as the title bar's button does.
    m_window->close();
}

bool AppWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && event->type() == QEvent::Close && m_preventClose && !m_destroying) {
        event->ignore();
        emit closeRequested();
        return true;
    }
    return WindowManager::eventFilter(watched, event);
}
