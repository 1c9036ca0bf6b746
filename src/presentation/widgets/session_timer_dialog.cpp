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
    , m_unsaved(new QLabel(this))
    , m_extend(new QPushButton(QStringLiteral("PROLONGER LA SESSION"), this))
    , m_signIn(new QPushButton(QStringLiteral("SE RECONNECTER"), this))
{
    setWindowTitle(QStringLiteral("Session expirante"));
    setModal(true);

    auto* titleRow = new QHBoxLayout;
    auto* icon = new QLabel(this);
    icon->setPixmap(AppIcon::pixmap(AppIcon::Glyph::warning, 28, orange, devicePixelRatioF()));
    titleRow->addWidget(icon);
    m_title->setProperty("textStyle", QStringLiteral("title"));
    titleRow->addWidget(m_title, 1);

    QFont figures = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    figures.setPixelSize(40);
    figures.setBold(true);
    m_countdown->setFont(figures);
    m_countdown->setAlignment(Qt::AlignCenter);
    setColours(m_countdown, QPalette::WindowText, timerRed);

    for (QPushButton* button : { m_extend, m_signIn }) {
        setColours(button, QPalette::Button, blue);
        setColours(button, QPalette::ButtonText, ReadableInk::on(blue, Qt::white));
        button->setAutoDefault(false);
        button->setMinimumHeight(40);
        button->setCursor(Qt::PointingHandCursor);
    }
    m_signIn->hide();
    // What colleagues typed is shown as typed, never as markup.
    m_unsaved->setTextFormat(Qt::PlainText);
    m_unsaved->setWordWrap(true);
    m_unsaved->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(12);
    layout->addLayout(titleRow);
    layout->addWidget(m_reason);
    layout->addWidget(m_countdownCaption);
    layout->addWidget(m_countdown);
    layout->addWidget(m_unsaved);
    layout->addWidget(m_extend);
    layout->addWidget(m_signIn);

    connect(m_extend, &QPushButton::clicked, this, [this] {
        if (m_onExtend)
            m_onExtend();
    });
    connect(m_signIn, &QPushButton::clicked, this, [this] {
        if (m_onExpire)
            m_onExpire();
    });
    m_timer.setInterval(tick);
    connect(&m_timer, &QTimer::timeout, this, &SessionTimerDialog::tick);
    m_countdown->setText(remainingText());
    m_timer.start();
}

void SessionTimerDialog::announceExpiredSession()
{
    m_expired = true;
    m_timer.stop();
    setWindowTitle(QStringLiteral("Session expirée"));
    m_title->setText(QStringLiteral("Session expirée"));
    m_reason->setText(QStringLiteral("Votre session a expiré."));
    m_countdownCaption->hide();
    m_countdown->hide();
    m_extend->hide();
    m_signIn->show();
    m_signIn->setDefault(true);
    m_signIn->setFocus();
    m_unsaved->setVisible(!m_unsaved->text().isEmpty());
    // What was typed stays on screen behind the announcement, and the window stays usable, so
    // that the user can copy it before signing in again: nothing there can be saved any more.
    const bool shown = isVisible();
    if (shown)
        hide();
    setWindowModality(Qt::NonModal);
    if (shown)
        show();
}

void SessionTimerDialog::setUnsavedWork(const QStringList& work)
{
    QString text;
    if (!work.isEmpty()) {
        text = QStringLiteral("Non enregistré :");
        // A quoted name never breaks away from its guillemets.
        for (QString item : work) {
            item.replace(QStringLiteral("« "), QStringLiteral("«\u00A0"));
            item.replace(QStringLiteral(" »"), QStringLiteral("\u00A0»"));
            text += QStringLiteral("\n• ") + item;
        }
    }
    m_unsaved->setText(text);
    m_unsaved->setVisible(m_expired && !text.isEmpty());
}

QString SessionTimerDialog::unsavedText() const
{
    return m_unsaved->text();
}

QString SessionTimerDialog::remainingText() const
{
    return QStringLiteral("%1:%2")
        .arg(m_remaining / 60)
        .arg(m_remaining % 60, 2, 10, QLatin1Char('0'));
}

void SessionTimerDialog::tick()
{
    if (m_remaining > 0) {
        --m_remaining;
        m_countdown->setText(remainingText());
        return;
    }
    m_timer.stop();
    if (m_onExpire)
        m_onExpire();
}

void SessionTimerDialog::done(int result)
{
    m_timer.stop();
    QDialog::done(result);
}
