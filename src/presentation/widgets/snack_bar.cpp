#include "presentation/widgets/snack_bar.h"

#include "utils/helper.h"
#include "utils/widgets/plain_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

SnackBar::SnackBar(QWidget* parent)
    : QWidget(parent)
    , m_text(plainTextLabel(QString(), this))
    , m_action(new QPushButton(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 8, 8, 8);
    m_text->setWordWrap(true);
    layout->addWidget(m_text, 1);
    m_action->setFlat(true);
    layout->addWidget(m_action);
    connect(m_action, &QPushButton::clicked, this, [this] {
        hide();
        emit actionTriggered();
    });
    hide();
}

void SnackBar::show(const QColor& background, const QString& message, const QString& actionLabel)
{
    m_background = background;
    QPalette ink = palette();
    ink.setColor(QPalette::WindowText, Helper::adaptiveTextColor(background));
    ink.setColor(QPalette::ButtonText, Helper::adaptiveTextColor(background));
    m_text->setPalette(ink);
    m_action->setPalette(ink);
    m_text->setText(message);
    m_action->setText(actionLabel);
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
