/*
 * Draws a framed row with an icon, a bold name and a close button. A click on the button only
 * emits cleared(): the name stays until the receiver changes it or removes the line.
 */
#include "presentation/widgets/record/chosen_record_line.h"

#include "config/themes/fixed_palette.h"
#include "config/themes/look_ink.h"
#include "presentation/kit/ink_keeper.h"
#include "presentation/widgets/shared/plain_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

ChosenRecordLine::ChosenRecordLine(const QIcon& icon, const QString& closeTooltip, QWidget* parent)
    : QWidget(parent)
    , m_name(plainTextLabel(QString(), this))
    , m_close(new QPushButton(QStringLiteral("\u2715"), this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 6, 6, 6);
    auto* mark = new QLabel(this);
    mark->setPixmap(icon.pixmap(20, 20));
    layout->addWidget(mark);
    QFont font = m_name->font();
    font.setBold(true);
    m_name->setFont(font);
    // The stretch gives the name all the spare width, which keeps the close button at the far end.
    layout->addWidget(m_name, 1);
    m_close->setFlat(true);
    m_close->setFixedSize(28, 28);
    m_close->setToolTip(closeTooltip);
    InkKeeper::keepColour(
        m_close, QPalette::ButtonText, LookInk::readableOf(FixedPalette::redAccent()));
    layout->addWidget(m_close);
    connect(m_close, &QPushButton::clicked, this, &ChosenRecordLine::cleared);
}

void ChosenRecordLine::setName(const QString& name)
{
    m_name->setText(name);
}

QString ChosenRecordLine::name() const
{
    return m_name->text();
}

void ChosenRecordLine::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The colour is taken from the palette at each paint, so a palette change shows at the next
    // repaint.
    painter.setPen(QPen(LookInk::faint(palette(), 24), 1));
    painter.setBrush(Qt::NoBrush);
    // A one-pixel pen is centred on its path, so the half-pixel inset keeps the stroke inside the
    // widget. A line of 200 by 40 gets a frame of 199 by 39 starting at (0.5, 0.5).
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}
