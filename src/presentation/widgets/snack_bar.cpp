/*
 * Shows one message at a time over a painted background and reports which of its two buttons ended
 * it. It starts hidden; each call of show() replaces the colours and both texts, and either button
 * hides the bar again.
 */
#include "presentation/widgets/snack_bar.h"

#include "presentation/kit/app_icon.h"
#include "presentation/widgets/shared/plain_text.h"
#include "utils/helper.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>

SnackBar::SnackBar(QWidget* parent)
    : QWidget(parent)
    , m_text(plainTextLabel(QString(), this))
    , m_action(new QPushButton(this))
    , m_close(new QToolButton(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 8, 8, 8);
    m_text->setWordWrap(true);
    layout->addWidget(m_text, 1);
    m_action->setFlat(true);
    layout->addWidget(m_action);
    m_close->setAutoRaise(true);
    m_close->setToolTip(QStringLiteral("Fermer"));
    m_close->setAccessibleName(QStringLiteral("Fermer"));
    layout->addWidget(m_close);
    connect(m_action, &QPushButton::clicked, this, [this] {
        // Hiding comes before the signal, so a slot that calls show() at once leaves the new
        // message visible.
        hide();
        emit actionTriggered();
    });
    connect(m_close, &QToolButton::clicked, this, [this] {
        hide();
        emit dismissed();
    });
    // An explicit hide keeps the bar out of sight when its parent is shown.
    hide();
}

void SnackBar::show(const QColor& background, const QString& message, const QString& actionLabel)
{
    m_background = background;
    QPalette ink = palette();
    ink.setColor(QPalette::WindowText, Helper::adaptiveTextColor(background));
    // The label draws with WindowText and the flat button with ButtonText, so both roles need the
    // ink.
    ink.setColor(QPalette::ButtonText, Helper::adaptiveTextColor(background));
    m_text->setPalette(ink);
    m_action->setPalette(ink);
    m_close->setIcon(
        AppIcon::icon(AppIcon::Glyph::close, Helper::adaptiveTextColor(background), 16));
    m_text->setText(message);
    m_action->setText(actionLabel);
    // Qualified, because this class's own show() hides the inherited one.
    QWidget::show();
    update();
}

QString SnackBar::message() const
{
    return m_text->text();
}

void SnackBar::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_background);
    painter.drawRect(rect());
}
