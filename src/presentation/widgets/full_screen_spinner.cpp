/*
 * Covers a view with a waiting layer driven by the spinner's state. Each change of that state runs
 * applyState, which fills in the colour and message and then goes to showOverlay or hideOverlay.
 * Showing starts a single-shot timer whose end offers the cancel button; hiding stops it and gives
 * the keyboard back. The layer is a child outside the layout, so its geometry and its place on top
 * are kept by hand.
 */
#include "presentation/widgets/full_screen_spinner.h"

#include "data/providers/spinner_notifier.h"
#include "presentation/kit/busy_indicator.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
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
    , m_cancel(new QPushButton(QStringLiteral("Annuler"), m_overlay))
    , m_cancelTimer(new QTimer(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    m_overlay->setAutoFillBackground(true);
    m_overlay->hide();
    auto* overlayLayout = new QVBoxLayout(m_overlay);
    overlayLayout->setSpacing(16);
    overlayLayout->addStretch();
    overlayLayout->addWidget(new BusyIndicator(m_overlay), 0, Qt::AlignHCenter);
    QFont font = m_message->font();
    font.setPixelSize(16);
    m_message->setFont(font);
    m_message->setTextFormat(Qt::PlainText);
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    overlayLayout->addWidget(m_message);
    // Enter clicks it as Space does, though it is not in a dialog.
    m_cancel->setAutoDefault(true);
    m_cancel->hide();
    overlayLayout->addWidget(m_cancel, 0, Qt::AlignHCenter);
    overlayLayout->addStretch();
    connect(m_cancel, &QPushButton::clicked, this, &FullScreenSpinner::cancel);

    m_cancelTimer->setSingleShot(true);
    m_cancelTimer->setInterval(cancelDelay);
    connect(m_cancelTimer, &QTimer::timeout, this, &FullScreenSpinner::offerCancel);

    connect(spinner, &NotifierBase::changed, this, &FullScreenSpinner::applyState);
    // The signal tells only later changes, so a state already visible has to be applied here; the
    // layer may thus be up before setView brings the view.
    applyState();
}

void FullScreenSpinner::setView(QWidget* view)
{
    // A view that becomes a child after the layer is stacked above it, hence the raise when the
    // layer is already up.
    m_view = view;
    layout()->addWidget(view);
    if (!m_overlay->isHidden())
        m_overlay->raise();
}

void FullScreenSpinner::setCancelDelay(std::chrono::milliseconds delay)
{
    // On a timer already running, the new delay counts from this call.
    m_cancelTimer->setInterval(delay);
}

bool FullScreenSpinner::isOverlayShown() const
{
    // Asks isHidden and not isVisible: a layer that has been shown counts as up even while its
    // window is not on screen.
    return !m_overlay->isHidden();
}

QString FullScreenSpinner::overlayMessage() const
{
    return m_message->isHidden() ? QString() : m_message->text();
}

bool FullScreenSpinner::isCancelOffered() const
{
    return isOverlayShown() && !m_cancel->isHidden();
}

void FullScreenSpinner::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_overlay->setGeometry(rect());
}

void FullScreenSpinner::keyPressEvent(QKeyEvent* event)
{
    // Escape arrives here when the focused child leaves the key unused; before the cancel is
    // offered it is passed on like any other key.
    if (event->key() == Qt::Key_Escape && isCancelOffered()) {
        cancel();
        return;
    }
    QWidget::keyPressEvent(event);
}

void FullScreenSpinner::applyState()
{
    if (!m_spinner)
        return;
    const SpinnerState& state = m_spinner->state();
    QPalette palette = m_overlay->palette();
    QColor opaque = state.color;
    // Whatever transparency the state's colour has is dropped, so the view never shows through the
    // layer.
    opaque.setAlpha(255);
    palette.setColor(QPalette::Window, opaque);
    m_overlay->setPalette(palette);
    m_message->setText(state.message);
    m_message->setHidden(state.message.isEmpty());
    if (state.visible && !_modalEditorAbove())
        showOverlay();
    else
        hideOverlay();
}

// A modal editor open above the window waits in its own controls and offers its own cancel: a
// layer over the window would put its "Annuler" where the editor keeps the user from it.
bool FullScreenSpinner::_modalEditorAbove() const
{
    QWidget* modal = QApplication::activeModalWidget();
    // A modal widget living in this same window does not count; only one in another window keeps
    // the layer down.
    return modal && modal->window() != window();
}

void FullScreenSpinner::showOverlay()
{
    // Runs again at each change of a visible state, such as a new message. The timer starts only
    // when the layer was hidden, so with a delay of 5 seconds a message changed after 3 leaves 2
    // to wait.
    m_overlay->setGeometry(rect());
    if (m_overlay->isHidden()) {
        // A new wait: "Annuler" comes after the delay again.
        m_cancel->hide();
        m_overlay->show();
        m_cancelTimer->start();
    }
    m_overlay->raise();
}

void FullScreenSpinner::hideOverlay()
{
    m_cancelTimer->stop();
    // Read before hiding, which takes the focus off the button. If the user has moved the keyboard
    // elsewhere, it is left there; it goes back only to a widget that still exists, is visible and
    // is enabled.
    const bool hadKeyboard = m_cancel->hasFocus();
    m_cancel->hide();
    m_overlay->hide();
    if (hadKeyboard && m_focusBefore && m_focusBefore->isVisible() && m_focusBefore->isEnabled())
        m_focusBefore->setFocus(Qt::OtherFocusReason);
    m_focusBefore.clear();
}

void FullScreenSpinner::offerCancel()
{
    if (m_overlay->isHidden())
        return;
    QWidget* focused = focusWidget();
    // A focus already inside the layer is not remembered: it would be hidden by the time it is to
    // be given back.
    m_focusBefore = focused && !m_overlay->isAncestorOf(focused) ? focused : nullptr;
    m_cancel->show();
    m_cancel->setFocus(Qt::OtherFocusReason);
}

// The work under way runs on and ends as usual; only the wait on screen ends here.
void FullScreenSpinner::cancel()
{
    // The layer goes even when the notifier no longer exists. Should dismissing have hidden it
    // already through applyState, the second hideOverlay finds no focus to return and changes
    // nothing.
    if (m_spinner)
        m_spinner->dismiss();
    hideOverlay();
}
