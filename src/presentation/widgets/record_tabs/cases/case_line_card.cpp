/*
 * Builds and paints the card of one case line. The constructor lays out real widgets (the two
 * buttons and the note view) beside layout items that only reserve a place; paintEvent then draws
 * the clock, date, author, divider and subject at the geometry the layout gave those items. Fonts
 * are derived from the card's own font, at construction and again on each font change, while inks
 * are read from the palette at each paint. The buttons only emit signals carrying the card's copy
 * of the line; the receiver does the editing or deleting.
 */
#include "presentation/widgets/record_tabs/cases/case_line_card.h"

#include "config/themes/fixed_palette.h"
#include "config/themes/look_ink.h"
#include "data/models/pure_helper.h"
#include "data/models/readable_ink.h"
#include "presentation/kit/app_icon.h"
#include "presentation/kit/ink_keeper.h"
#include "presentation/kit/note_text_view.h"
#include "presentation/kit/painted_place.h"
#include "presentation/kit/painted_text_item.h"
#include "presentation/widgets/record_tabs/cases/case_line_filter.h"
#include "presentation/widgets/record_tabs/cases/note_html.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QHash>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Shared by the reserved place, the drawn pixmap and the centring in paintEvent, which must agree.
constexpr int clockSize = 16;

// The pictures every card shows, made once for each ink and shared by all of them; let go with
// the application that drew them.
struct CardPictures
{
    QHash<QRgb, QPixmap> clocks;
    QHash<QRgb, QIcon> deleteBins;
};

CardPictures& cardPictures()
{
    static CardPictures pictures;
    // The static initialiser runs once, so the clean-up is registered a single time however often
    // this is called. Emptying the struct when the application object is destroyed keeps pixmaps
    // from outliving it, as they otherwise would until static destruction.
    static const bool letGo = [] {
        qAddPostRoutine([] { pictures = CardPictures(); });
        return true;
    }();
    Q_UNUSED(letGo);
    return pictures;
}

const QPixmap& clockIn(const QColor& ink)
{
    // Looking up a new ink inserts a null pixmap, which the test below takes as "not drawn yet".
    // The key includes alpha, so two strengths of one colour are separate entries. The returned
    // reference points into the hash: use it before asking for another ink, since an insertion may
    // move the entries.
    QPixmap& clock = cardPictures().clocks[ink.rgba()];
    if (clock.isNull())
        clock = AppIcon::pixmap(AppIcon::Glyph::schedule, clockSize, ink);
    return clock;
}

QIcon deleteBinIn(const QColor& ink)
{
    QIcon& bin = cardPictures().deleteBins[ink.rgba()];
    if (bin.isNull())
        bin = AppIcon::icon(AppIcon::Glyph::deleteBin, ink, 18);
    return bin;
}
} // namespace

// The painted places and texts are not child widgets: they belong to the layout once added to it,
// and the card keeps plain pointers for painting. "Système" stands in only for an absent author;
// an empty name stays empty.
CaseLineCard::CaseLineCard(const CaseHistory& line, QWidget* parent)
    : QFrame(parent)
    , m_line(line)
    , m_edit(new QToolButton(this))
    , m_delete(new QToolButton(this))
    , m_clock(new PaintedPlace(clockSize, clockSize, QSizePolicy::Fixed, QSizePolicy::Fixed))
    , m_date(new PaintedTextItem(PureHelper::getStringFromDatetimeWithtime(line.updateDate), font(),
          PaintedTextItem::Wrap::none))
    , m_author(new PaintedTextItem(line.resourceName.value_or(QStringLiteral("Système")), font(),
          PaintedTextItem::Wrap::none))
    , m_divider(new PaintedPlace(0, 3, QSizePolicy::Minimum, QSizePolicy::Fixed))
{
    // A child widget does not fill its own background by default, so without this the faint Window
    // colour set next would not show.
    setAutoFillBackground(true);
    InkKeeper::keepColour(
        this, QPalette::Window, [](const QPalette& palette) { return LookInk::faint(palette, 5); });
    setFrameShape(QFrame::StyledPanel);

    m_edit->setText(QStringLiteral("Éditer"));
    m_edit->setToolTip(QStringLiteral("Éditer la note"));
    m_edit->setAccessibleName(QStringLiteral("Éditer la note"));
    m_edit->setAutoRaise(true);
    InkKeeper::keepIcon(m_delete, LookInk::readableOf(FixedPalette::redAccent()), deleteBinIn);
    m_delete->setToolTip(QStringLiteral("Supprimer la note"));
    m_delete->setAccessibleName(QStringLiteral("Supprimer la note"));
    m_delete->setAutoRaise(true);

    auto* top = new QHBoxLayout;
    top->addItem(m_clock);
    top->addItem(m_date);
    top->addStretch();
    top->addWidget(m_edit);
    top->addWidget(m_delete);
    top->addItem(m_author);

    // Snug, as a list's rows: three cards stand in the height of a narrow view.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->setSpacing(4);
    layout->addLayout(top);
    layout->addItem(m_divider);
    const QString subject = line.description.value_or(QString());
    // Without a subject no item is made, so no empty row is reserved; m_subject stays null, which
    // paintEvent and _applyFonts test for.
    if (!subject.isEmpty()) {
        m_subject = new PaintedTextItem(subject, font(), PaintedTextItem::Wrap::words);
        layout->addItem(m_subject);
    }
    // Has to follow the creation of the subject, which would otherwise keep the card's plain font
    // until the next font change.
    _applyFonts();
    // Painted text has no label for a screen reader to find, so the card itself carries the
    // subject as its name, and the date and author as its description.
    setAccessibleName(subject);
    setAccessibleDescription(m_date->text() + QStringLiteral(", ") + m_author->text());
    if (!line.note.value_or(QString()).isEmpty()) {
        // The note is formatted text that any colleague may have written: drawn without loading
        // anything it points to.
        m_note = new NoteTextView(this);
        m_note->showHtml(NoteHtml::decode(line.note));
        InkKeeper::keepColour(m_note, QPalette::Text, [](const QPalette& palette) {
            return ReadableInk::faded(
                palette.color(QPalette::Window), palette.color(QPalette::WindowText), 0.87);
        });
        layout->addWidget(m_note);
    }
    // A deleted line, shown among the inactive items, is no longer edited nor deleted again.
    const bool deleted = CaseLineFilter::isDeleted(line);
    m_edit->setEnabled(!deleted);
    m_delete->setEnabled(!deleted);
    connect(m_edit, &QToolButton::clicked, this, [this] { emit editRequested(m_line); });
    connect(m_delete, &QToolButton::clicked, this, [this] { emit deleteRequested(m_line); });
}

void CaseLineCard::paintEvent(QPaintEvent* event)
{
    // The frame goes first, so that the texts are drawn over it.
    QFrame::paintEvent(event);
    QPainter painter(this);
    // The ink is looked up at each paint, so a palette change brings the matching clock without
    // further handling.
    const QPixmap& clock = clockIn(LookInk::dim(palette(), 70));
    const QRect clockPlace = m_clock->geometry();
    // Centres the clock vertically in its place: a row 24 high puts it (24 - 16) / 2 = 4 pixels
    // down.
    painter.drawPixmap(
        clockPlace.topLeft() + QPoint(0, (clockPlace.height() - clockSize) / 2), clock);
    const QColor text = palette().color(QPalette::WindowText);
    m_date->paint(painter, text);
    m_author->paint(painter, LookInk::dim(palette(), 54));
    const QRect line = m_divider->geometry();
    painter.setPen(text);
    // The place is 3 pixels high and the line takes the middle row, leaving one blank pixel above
    // and below.
    painter.drawLine(line.left(), line.center().y(), line.right(), line.center().y());
    if (m_subject)
        m_subject->paint(painter, text);
}

void CaseLineCard::changeEvent(QEvent* event)
{
    QFrame::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        _applyFonts();
        // Other fonts can change the size of the texts, so the layout has to drop its cached sizes
        // and place the items again before the repaint.
        if (layout())
            layout()->invalidate();
        update();
    }
}

void CaseLineCard::_applyFonts()
{
    // Each font starts afresh from the card's font, never from an item's current one, so repeated
    // changes do not add up: with a card at 10 points the author is always at 8.5.
    QFont bold = font();
    bold.setBold(true);
    m_date->setFont(bold);
    QFont small = font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    m_author->setFont(small);
    if (m_subject) {
        QFont semiBold = font();
        semiBold.setWeight(QFont::DemiBold);
        m_subject->setFont(semiBold);
    }
}
