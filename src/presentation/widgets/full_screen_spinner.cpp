#include "presentation/widgets/full_screen_spinner.h"

#include "data/providers/spinner_notifier.h"
#include "presentation/kit/busy_indicator.h"

#include <QLabel>
#include <QVBoxLayout>

FullScreenSpinner::FullScreenSpinner(QWidget* view, SpinnerNotifier* spinner, QWidget* parent)
    : FullScreenSpinner(spinner, parent)
{
    setView(view);
}

FullScreenSpinner::FullScreenSpinner(SpinnerNotifier* spinner, QWidget* parent)
    : QWidget(parent)
    , m_spinner(spinner)
    , m_overlay(new QWidget(this))
    , m_message(new QLabel(m_overlay))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    m_overlay->setAutoFillBackground(true);
    auto* overlayLayout = new QVBoxLayout(m_overlay);
    overlayLayout->setSpacing(16);
    overlayLayout->addStretch();
    overlayLayout->addWidget(new BusyIndicator(m_overlay), 0, Qt::AlignHCenter);
    QFont font = m_message->font();
    font.setPixelSize(16);
    m_message->setFont(font);
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    overlayLayout->addWidget(m_message);
    overlayLayout->addStretch();

    connect(spinner, &NotifierBase::changed, this, &FullScreenSpinner::applyState);
    applyState();
}

void FullScreenSpinner::setView(QWidget* view)
{
    m_view = view;
    layout()->addWidget(view);
    if (!m_overlay->isHidden())
        m_overlay->raise();
}

bool FullScreenSpinner::isOverlayShown() const
{
    return !m_overlay->isHidden();
}

QString FullScreenSpinner::overlayMessage() const
{
    return m_message->isHidden() ? QString() : m_message->text();
}

void FullScreenSpinner::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_overlay->setGeometry(rect());
}

void FullScreenSpinner::applyState()
{
    if (!m_spinner)
        return;
    const SpinnerState& state = m_spinner->state();
    QPalette palette = m_overlay->palette();
    QColor opaque = state.color;
    opaque.setAlpha(255);
    palette.setColor(QPalette::Window, opaque);
    m_overlay->setPalette(palette);
    m_message->setText(state.message);
    m_message->setHidden(state.message.isEmpty());
    m_overlay->setGeometry(rect());
    m_overlay->setVisible(state.visible);
    if (state.visible)
        m_overlay->raise();
}
