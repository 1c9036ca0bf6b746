/*
 * Stacks a header line, a divider and an empty body, and paints the rounded frame behind them.
 * Subclasses add their own widgets through headerActions() and body(), both ready once this
 * constructor has run. The highlight changes only the border colour, at the next repaint.
 */
#include "presentation/widgets/record/section_frame.h"

#include "config/themes/fixed_palette.h"
#include "config/themes/look_ink.h"
#include "presentation/kit/ink_keeper.h"
#include "presentation/widgets/record/section_divider.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

SectionFrame::SectionFrame(const QString& title, const QIcon& icon, QWidget* parent)
    : QWidget(parent)
    , m_title(title)
    , m_headerActions(new QHBoxLayout)
    , m_body(new QVBoxLayout)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 16);
    layout->setSpacing(8);

    auto* header = new QHBoxLayout;
    auto* iconLabel = new QLabel(this);
    iconLabel->setPixmap(icon.pixmap(20, 20));
    header->addWidget(iconLabel);
    auto* titleLabel = new QLabel(title.toUpper(), this);
    titleLabel->setTextFormat(Qt::PlainText);
    QFont font = titleLabel->font();
    font.setPointSize(9);
    font.setBold(true);
    titleLabel->setFont(font);
    InkKeeper::keepText(titleLabel, LookInk::dimmed(70));
    header->addWidget(titleLabel);
    // The stretch takes the free width, which pushes the header actions to the right end.
    header->addStretch();
    m_headerActions->setSpacing(4);
    header->addLayout(m_headerActions);
    layout->addLayout(header);
    layout->addWidget(newSectionDivider(this));
    m_body->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(m_body);
}

void SectionFrame::setHighlighted(bool highlighted)
{
    if (m_highlighted == highlighted)
        return;
    m_highlighted = highlighted;
    update();
}

void SectionFrame::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // A pen 1 wide is centred on its path, so the half-unit inset keeps the whole stroke inside:
    // at width 100 the path runs from 0.5 to 99.5. The fill comes first so that the border lies on
    // top of it.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    painter.fillPath(path, LookInk::faint(palette(), 5));
    painter.setPen(
        QPen(m_highlighted ? FixedPalette::deepPurpleAccent() : LookInk::faint(palette(), 10), 1));
    painter.drawPath(path);
}
