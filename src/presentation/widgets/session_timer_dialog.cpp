/*
 * Counts seconds down in a modal dialog and hands both outcomes, extending and expiring, to
 * callbacks. The clock starts in the constructor, before the dialog is shown; each timeout calls
 * tick, which updates m_remaining and the label. Neither outcome closes the dialog here: that is
 * left to the callbacks or the owner, through accept or done, as reject is empty.
 */
#include "presentation/widgets/session_timer_dialog.h"

#include "data/models/readable_ink.h"
#include "presentation/kit/app_icon.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QColor orange(0xFF, 0x98, 0x00);
const QColor timerRed(0xF4, 0x43, 0x36);
const QColor blue(0x21, 0x96, 0xF3);

void setColours(QWidget* widget, QPalette::ColorRole role, const QColor& color)
{
    QPalette palette = widget->palette();
    palette.setColor(role, color);
    widget->setPalette(palette);
}
} // namespace

SessionTimerDialog::SessionTimerDialog(
    Action onExtend, Action onExpire, QWidget* parent, std::chrono::milliseconds tick)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_onExtend(std::move(onExtend))
    , m_onExpire(std::move(onExpire))
    , m_title(new QLabel(QStringLiteral("Session expirante"), this))
    , m_reason(new QLabel(QStringLiteral("Votre session va expirer pour inactivité."), this))
    , m_countdownCaption(new QLabel(QStringLiteral("Déconnexion automatique dans :"), this))
    , m_countdown(new QLabel(this))
    , m_extend(new QPushButton(QStringLiteral("PROLONGER LA SESSION"), this))
{
    setWindowTitle(QStringLiteral("Session expirante"));
    setModal(true);

    auto* titleRow = new QHBoxLayout;
    auto* icon = new QLabel(this);
    icon->setPixmap(AppIcon::pixmap(AppIcon::Glyph::warning, 28, orange, devicePixelRatioF()));
    titleRow->addWidget(icon);
    m_title->setProperty("textStyle", QStringLiteral("title"));
    titleRow->addWidget(m_title, 1);

    // Fixed-width figures keep the text from shifting sideways as the digits change.
    QFont figures = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    figures.setPixelSize(40);
    figures.setBold(true);
    m_countdown->setFont(figures);
    m_countdown->setAlignment(Qt::AlignCenter);
    setColours(m_countdown, QPalette::WindowText, timerRed);

    setColours(m_extend, QPalette::Button, blue);
    setColours(m_extend, QPalette::ButtonText, ReadableInk::on(blue, Qt::white));
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter would then extend
    // the session.
    m_extend->setAutoDefault(false);
    m_extend->setMinimumHeight(40);
    m_extend->setCursor(Qt::PointingHandCursor);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(12);
    layout->addLayout(titleRow);
    layout->addWidget(m_reason);
    layout->addWidget(m_countdownCaption);
    layout->addWidget(m_countdown);
    layout->addWidget(m_extend);

    connect(m_extend, &QPushButton::clicked, this, [this] {
        // An empty action is allowed; calling an empty std::function would throw.
        if (m_onExtend)
            m_onExtend();
    });
    // The interval changes the pace, not the count: with a tick of 10 ms the 300 steps take about
    // 3 seconds.
    m_timer.setInterval(tick);
    connect(&m_timer, &QTimer::timeout, this, &SessionTimerDialog::tick);
    m_countdown->setText(remainingText());
    m_timer.start();
}

QString SessionTimerDialog::remainingText() const
{
    // The seconds are padded to two digits: 125 gives 125 / 60 = 2 and 125 % 60 = 5, shown as
    // "2:05".
    return QStringLiteral("%1:%2")
        .arg(m_remaining / 60)
        .arg(m_remaining % 60, 2, 10, QLatin1Char('0'));
}

void SessionTimerDialog::tick()
{
    // The tick that takes 1 to 0 still returns here, so "0:00" stays visible for one whole tick
    // before the expiry.
    if (m_remaining > 0) {
        --m_remaining;
        m_countdown->setText(remainingText());
        return;
    }
    // The clock stops before the action runs, so an action that opens its own event loop is not
    // started again by a later timeout.
    m_timer.stop();
    if (m_onExpire)
        m_onExpire();
}

void SessionTimerDialog::done(int result)
{
    // accept() ends in done() too. A dialog hidden with its clock running would go on counting and
    // still run the expire action.
    m_timer.stop();
    QDialog::done(result);
}
