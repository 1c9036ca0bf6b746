#include "presentation/widgets/record_tabs/cases/case_line_card.h"

#include "config/themes/fixed_palette.h"
#include "data/models/pure_helper.h"
#include "presentation/kit/app_icon.h"
#include "presentation/kit/note_text_view.h"
#include "presentation/kit/painted_place.h"
#include "presentation/kit/painted_text_item.h"
#include "presentation/widgets/record_tabs/cases/case_line_filter.h"
#include "presentation/widgets/record_tabs/cases/note_html.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int clockSize = 16;

// The pictures every card shows, made once and shared by all of them; let go with the
// application that drew them.
struct CardPictures
{
    QPixmap clock;
    QIcon deleteBin;
};

const CardPictures& cardPictures()
{
    static CardPictures pictures;
    if (pictures.clock.isNull()) {
        pictures.clock
            = AppIcon::pixmap(AppIcon::Glyph::schedule, clockSize, FixedPalette::white(70));
        pictures.deleteBin
            = AppIcon::icon(AppIcon::Glyph::deleteBin, FixedPalette::redAccent(), 18);
        qAddPostRoutine([] { pictures = CardPictures(); });
    }
    return pictures;
}
} // namespace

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
    setAutoFillBackground(true);
    QPalette card = palette();
    card.setColor(QPalette::Window, FixedPalette::white(5));
    setPalette(card);
    setFrameShape(QFrame::StyledPanel);

    m_edit->setText(QStringLiteral("Éditer"));
    m_edit->setToolTip(QStringLiteral("Éditer la note"));
    m_edit->setAccessibleName(QStringLiteral("Éditer la note"));
    m_edit->setAutoRaise(true);
    m_delete->setIcon(cardPictures().deleteBin);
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
    if (!subject.isEmpty()) {
        m_subject = new PaintedTextItem(subject, font(), PaintedTextItem::Wrap::words);
        layout->addItem(m_subject);
    }
    _applyFonts();
    setAccessibleName(subject);
    setAccessibleDescription(m_date->text() + QStringLiteral(", ") + m_author->text());
    if (!line.note.value_or(QString()).isEmpty()) {
        // The note is formatted text that any colleague may have written: drawn without loading
        // anything it points to.
        m_note = new NoteTextView(this);
        m_note->showHtml(NoteHtml::decode(line.note));
        QPalette light = m_note->palette();
        light.setColor(QPalette::Text, FixedPalette::white(87));
        m_note->setPalette(light);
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
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QPixmap& clock = cardPictures().clock;
    const QRect clockPlace = m_clock->geometry();
    painter.drawPixmap(
        clockPlace.topLeft() + QPoint(0, (clockPlace.height() - clockSize) / 2), clock);
    const QColor text = palette().color(QPalette::WindowText);
    m_date->paint(painter, text);
    m_author->paint(painter, FixedPalette::white(54));
    const QRect line = m_divider->geometry();
    painter.setPen(text);
    painter.drawLine(line.left(), line.center().y(), line.right(), line.center().y());
    if (m_subject)
        m_subject->paint(painter, text);
}

void CaseLineCard::changeEvent(QEvent* event)
{
    QFrame::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        _applyFonts();
        if (layout())
            layout()->invalidate();
        update();
    }
}

void CaseLineCard::_applyFonts()
{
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
