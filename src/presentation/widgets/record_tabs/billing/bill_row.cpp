/*
 * Builds the widget that shows one bill and turns a click, a key or the edit button into
 * openRequested(). The constructor creates and lays out the parts, then leaves the bill's content
 * to setBill(), which also serves when the row is given another bill later. All three triggers
 * send m_bill as it is at that moment, so they follow such a change without being connected again.
 */
#include "presentation/widgets/record_tabs/billing/bill_row.h"

#include "config/themes/fixed_palette.h"
#include "config/themes/look_ink.h"
#include "presentation/kit/app_icon.h"
#include "presentation/kit/elided_label.h"
#include "presentation/kit/ink_keeper.h"
#include "presentation/widgets/record_tabs/billing/bill_totals.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Plain text keeps Qt from reading markup in a bill's texts, which would otherwise be rendered
// instead of shown as typed.
QLabel* billRowText(const QString& text, LookInk::Ink ink, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    InkKeeper::keepText(label, std::move(ink));
    return label;
}

} // namespace

BillRow::BillRow(const Bill& bill, QWidget* parent)
    : QFrame(parent)
    , m_icon(new QLabel(this))
    , m_title(new ElidedLabel(this))
    , m_quoteBadge(billRowText(
          QStringLiteral("DEVIS"), [](const QPalette&) { return QColor(Qt::black); }, this))
    , m_date(billRowText(QString(), LookInk::dimmed(70), this))
    , m_total(billRowText(QString(), LookInk::text(), this))
    , m_state(billRowText(QString(), LookInk::readableOf(FixedPalette::green()), this))
    , m_edit(new QPushButton(this))
{
    setFrameShape(QFrame::StyledPanel);
    // Lets the row take focus by Tab as well as by click; without focus keyPressEvent() would not
    // be reached.
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);

    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    QPalette badgePalette = m_quoteBadge->palette();
    badgePalette.setColor(QPalette::Window, FixedPalette::amber());
    m_quoteBadge->setPalette(badgePalette);
    // A label does not paint its Window colour by itself, so without this the amber set above
    // would not show.
    m_quoteBadge->setAutoFillBackground(true);
    m_quoteBadge->setContentsMargins(4, 0, 4, 0);
    auto* titleRow = new QHBoxLayout;
    // The stretch gives the title all spare width, while the badge keeps its own size.
    titleRow->addWidget(m_title, 1);
    titleRow->addWidget(m_quoteBadge);
    auto* text = new QVBoxLayout;
    text->addLayout(titleRow);
    text->addWidget(m_date);

    m_total->setFont(bold);
    m_total->setAlignment(Qt::AlignRight);
    m_state->setAlignment(Qt::AlignRight);
    auto* amounts = new QVBoxLayout;
    amounts->addWidget(m_total);
    amounts->addWidget(m_state);

    InkKeeper::keepGlyph(m_edit, AppIcon::Glyph::edit, LookInk::buttonText());
    m_edit->setToolTip(QStringLiteral("Modifier"));
    m_edit->setFlat(true);
    connect(m_edit, &QPushButton::clicked, this, [this] { emit openRequested(m_bill); });

    auto* row = new QHBoxLayout(this);
    row->addWidget(m_icon);
    row->addLayout(text, 1);
    row->addLayout(amounts);
    row->addWidget(m_edit);
    // Comes last because it writes into the widgets made above.
    setBill(bill);
}

void BillRow::setBill(const Bill& bill)
{
    const bool isQuote = bill.isQuote == 1;
    // Must be worked out before m_bill is replaced, as it compares the old kind with the new one.
    // On the first call the icon has no pixmap yet and m_bill is still a default bill, so the null
    // test forces the drawing. A quote followed by another quote keeps its pixmap.
    const bool kindChanged = m_icon->pixmap().isNull() || (m_bill.isQuote == 1) != isQuote;
    m_bill = bill;
    if (kindChanged) {
        const AppIcon::Glyph glyph = isQuote ? AppIcon::Glyph::quote : AppIcon::Glyph::receipt;
        InkKeeper::keepPixmap(m_icon,
            isQuote ? LookInk::readableOf(FixedPalette::amber()) : LookInk::text(),
            [glyph](const QColor& ink) { return AppIcon::pixmap(glyph, 24, ink); });
    }
    m_icon->setToolTip(isQuote ? QStringLiteral("Soumission") : QString());
    // An absent name and an empty one both give "---", so the name is dereferenced only when it
    // holds a value.
    m_title->setText(bill.name.value_or(QString()).isEmpty() ? QStringLiteral("---") : *bill.name);
    m_quoteBadge->setVisible(isQuote);
    m_date->setText(bill.dateBilled.value_or(QString()));
    m_total->setText(moneyText(bill.total.value_or(0)));
    const bool paid = bill.paid == 1;
    m_state->setText(paid ? QStringLiteral("PAYÉ") : QStringLiteral("NON PAYÉ"));
    // Set on each call, since a reused row may pass from a paid bill to an unpaid one.
    InkKeeper::keepText(
        m_state, LookInk::readableOf(paid ? FixedPalette::green() : FixedPalette::red()));
}

void BillRow::mouseReleaseEvent(QMouseEvent* event)
{
    // Opening on release lets the user cancel by dragging out of the row before letting go.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit openRequested(m_bill);
    QFrame::mouseReleaseEvent(event);
}

void BillRow::keyPressEvent(QKeyEvent* event)
{
    // Return is the main key and Enter the one of the keypad. Returning without calling the base
    // class leaves the event accepted, so it does not go on to the parent; other keys take the
    // usual path.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter
        || event->key() == Qt::Key_Space) {
        emit openRequested(m_bill);
        return;
    }
    QFrame::keyPressEvent(event);
}
