#include "presentation/widgets/snack_bar.h"

#include "utils/widgets/plain_text.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

SnackBar::SnackBar(QWidget* parent)
    : QFrame(parent)
    , m_message(plainTextLabel(QString(), this))
    , m_button(new QPushButton(this))
    , m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("snackBar"));
    setAutoFillBackground(true);
    QPalette dark = palette();
    dark.setColor(QPalette::Window, QColor(0x32, 0x32, 0x32));
    dark.setColor(QPalette::WindowText, Qt::white);
    setPalette(dark);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 8, 8, 8);
    m_message->setWordWrap(true);
    row->addWidget(m_message, 1);
    m_button->setFlat(true);
    row->addWidget(m_button);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &QWidget::hide);
    connect(m_button, &QPushButton::clicked, this, [this] {
        hide();
        if (m_onPressed)
            m_onPressed();
    });
    parent->installEventFilter(this);
    hide();
}

void SnackBar::showMessage(
    const QString& message, const SnackBarAction& action, std::chrono::milliseconds duration)
{
    m_message->setText(message);
    m_button->setText(action.label);
    m_onPressed = action.onPressed;
    _place();
    show();
    raise();
    m_timer->start(duration);
}

QString SnackBar::message() const
{
    return isVisible() ? m_message->text() : QString();
}

bool SnackBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        _place();
    return QFrame::eventFilter(watched, event);
}

void SnackBar::_place()
{
    const QWidget* area = parentWidget();
    const int height = sizeHint().height();
    setGeometry(0, area->height() - height, area->width(), height);
}
