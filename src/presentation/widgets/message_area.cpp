#include "presentation/widgets/message_area.h"

#include "utils/helper.h"

#include <QEvent>
#include <QLabel>
#include <QTimer>

MessageArea::MessageArea(QWidget* parent)
    : QWidget(parent)
    , m_toast(new QLabel(this))
    , m_timer(new QTimer(this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_toast->setWordWrap(true);
    m_toast->setAlignment(Qt::AlignCenter);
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

void MessageArea::showToast(
    const QString& message, const QColor& color, std::chrono::milliseconds duration)
{
    const QColor ink = Helper::adaptiveTextColor(color);
    m_toast->setStyleSheet(
        QStringLiteral("background:%1; color:%2; border-radius:8px; padding:12px;")
            .arg(color.name(), ink.name()));
    m_toast->setText(message);
    m_toast->show();
    place();
    raise();
    m_timer->start(duration);
}

QString MessageArea::currentMessage() const
{
    return m_toast->isVisible() ? m_toast->text() : QString();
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
