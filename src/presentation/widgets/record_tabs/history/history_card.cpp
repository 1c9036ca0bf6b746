/*
 * Lays out one history row from a ready-made content value: icon at the left, title over subtitle
 * in the middle, chip or side text at the right. Everything is decided once, in the constructor; a
 * changed row needs a new card. Colours that must follow the look of the application go through
 * InkKeeper, while the chip and the side text get fixed palette colours.
 */
#include "presentation/widgets/record_tabs/history/history_card.h"

#include "config/themes/fixed_palette.h"
#include "data/models/readable_ink.h"
#include "presentation/kit/ink_keeper.h"
#include "presentation/kit/plain_tool_tip.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {
// The card's icon in `ink`, crossed by a red mark when the row is deleted.
QPixmap historyIcon(const HistoryCardContent& content, const QColor& ink)
{
    // The mark is drawn onto the icon's own pixmap, so both are made again together for each ink.
    QPixmap icon = AppIcon::pixmap(content.icon, 28, ink);
    if (content.deleted) {
        QPainter painter(&icon);
        const QPixmap mark = AppIcon::pixmap(
            AppIcon::Glyph::close, 14, ReadableInk::toward(ink, FixedPalette::redAccent()));
        // A 14-pixel mark at (14, 14) fills the bottom right quarter of the 28-pixel icon.
        painter.drawPixmap(14, 14, mark);
    }
    return icon;
}
} // namespace

// The icon's callback captures its own copy of the content, so it does not depend on the caller's
// reference after construction.
HistoryCard::HistoryCard(const HistoryCardContent& content, QWidget* parent)
    : QFrame(parent)
    , m_content(content)
    , m_title(new QLabel(content.title, this))
{
    setFrameShape(QFrame::StyledPanel);
    auto* icon = new QLabel(this);
    // Its colour where it reads on the card, darkened or lightened where it would not.
    InkKeeper::keepPixmap(icon, LookInk::readableOf(content.iconColor),
        [content](const QColor& ink) { return historyIcon(content, ink); });
    // Row text is shown as it is: without this, QLabel could read markup in it as rich text.
    m_title->setTextFormat(Qt::PlainText);
    m_title->setToolTip(plainToolTip(content.title));
    // With an ignored width a long title is cut instead of widening the card; the tooltip carries
    // the full text.
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    QFont titleFont = m_title->font();
    titleFont.setBold(true);
    titleFont.setStrikeOut(content.deleted);
    m_title->setFont(titleFont);
    // Deleted wins over dimmed: a past appointment that was deleted gets the grey, not the dimmed
    // ink.
    if (content.deleted)
        InkKeeper::keepText(m_title, LookInk::readableOf(FixedPalette::grey()));
    else if (content.dimmed)
        InkKeeper::keepText(m_title, LookInk::dimmed(60));

    auto* subtitle = new QLabel(content.subtitle, this);
    subtitle->setTextFormat(Qt::PlainText);
    subtitle->setToolTip(plainToolTip(content.subtitle));
    subtitle->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    QFont small = subtitle->font();
    small.setPointSizeF(small.pointSizeF() * 0.9);
    small.setStrikeOut(content.subtitleStruck);
    subtitle->setFont(small);
    InkKeeper::keepText(subtitle, LookInk::dimmed(54));

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(m_title);
    texts->addWidget(subtitle);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 6, 10, 6);
    layout->addWidget(icon);
    // The stretch gives the texts the width that the icon, chip and side text leave.
    layout->addLayout(texts, 1);
    if (content.chipText) {
        m_chip = new QLabel(*content.chipText, this);
        m_chip->setTextFormat(Qt::PlainText);
        // Without a filled background the palette's Window colour would not be painted behind the
        // chip.
        m_chip->setAutoFillBackground(true);
        m_chip->setContentsMargins(8, 2, 8, 2);
        QPalette chip = m_chip->palette();
        chip.setColor(QPalette::Window, content.chipColor);
        chip.setColor(QPalette::WindowText, content.chipInk);
        m_chip->setPalette(chip);
        layout->addWidget(m_chip);
    }
    if (!content.sideText.isEmpty()) {
        auto* side = new QLabel(content.sideText, this);
        side->setTextFormat(Qt::PlainText);
        // `small` is shared with the subtitle and may be struck through by now; the side text
        // never is.
        small.setStrikeOut(false);
        side->setFont(small);
        QPalette grey = side->palette();
        grey.setColor(QPalette::WindowText, FixedPalette::grey());
        side->setPalette(grey);
        layout->addWidget(side);
    }
}
