#include "presentation/widgets/message_area.h"

#include "config/themes/visual_theme.h"
#include "presentation/widgets/snack_bar.h"
#include "presentation/widgets/toast_bar.h"

#include <QEvent>
#include <QTimer>

MessageArea::MessageArea(QWidget* parent)
    : QWidget(parent)
    , m_theme(&lightTheme())
    , m_toast(new ToastBar(this))
    , m_snackBar(new SnackBar(parent))
    , m_timer(new QTimer(this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_toast->hide();
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, m_toast, &QWidget::hide);
    parent->installEventFilter(this);
    scaffoldMessengerKey().attach(this);
}

MessageArea::~MessageArea()
{
    scaffoldMessengerKey().detach(this);
}

void MessageArea::setTheme(const VisualTheme& theme)
{
    m_theme = &theme;
}

void MessageArea::showToast(
    ToasterColor kind, const QString& message, std::chrono::milliseconds duration)
{
    m_toast->setBackground(m_theme->toasterColor(kind));
    m_toast->setText(message);
    m_toast->show();
    place();
    raise();
    m_timer->start(duration);
}

void MessageArea::showSnackBar(
    const QString& message, const SnackBarAction& action, std::chrono::milliseconds duration)
{
    m_snackBar->showMessage(message, action, duration);
}

QString MessageArea::currentMessage() const
{
    return m_toast->isVisible() ? m_toast->text() : QString();
}

QColor MessageArea::currentColor() const
{
    return m_toast->background();
}

bool MessageArea::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        place();
    return QWidget::eventFilter(watched, event);
}

void MessageArea::place()
{
    setGeometry(parentWidget()->rect());
    const int width = qMin(480, qMax(0, this->width() - 32));
    m_toast->setFixedWidth(width);
    m_toast->adjustSize();
    m_toast->move((this->width() - width) / 2, this->height() - m_toast->height() - 24);
}
