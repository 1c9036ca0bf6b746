#include "presentation/widgets/record_tabs/billing/bill_row.h"

#include "config/themes/fixed_palette.h"
#include "presentation/kit/elided_label.h"
#include "presentation/widgets/record_tabs/billing/bill_totals.h"
#include "presentation/widgets/record_tabs/billing/billing_icons.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLabel* billRowText(const QString& text, const QColor& color, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

} // namespace

BillRow::BillRow(const Bill& bill, QWidget* parent)
    : QFrame(parent)
    , m_bill(bill)
    , m_edit(new QPushButton(this))
{
    const bool isQuote = bill.isQuote == 1;
    setFrameShape(QFrame::StyledPanel);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);

    auto* icon = new QLabel(this);
    icon->setPixmap((isQuote ? BillingIcons::icon(BillingIcons::Glyph::quote, FixedPalette::amber())
                             : BillingIcons::icon(BillingIcons::Glyph::receipt, Qt::white))
                        .pixmap(24, 24));
    if (isQuote)
        icon->setToolTip(QStringLiteral("Soumission"));

    auto* title = new ElidedLabel(this);
    title->setText(bill.name.value_or(QString()).isEmpty() ? QStringLiteral("---") : *bill.name);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(title, 1);
    if (isQuote) {
        QLabel* badge = billRowText(QStringLiteral("DEVIS"), Qt::black, this);
        QPalette palette = badge->palette();
        palette.setColor(QPalette::Window, FixedPalette::amber());
        badge->setPalette(palette);
        badge->setAutoFillBackground(true);
        badge->setContentsMargins(4, 0, 4, 0);
        titleRow->addWidget(badge);
    }
    auto* text = new QVBoxLayout;
    text->addLayout(titleRow);
    text->addWidget(
        billRowText(bill.dateBilled.value_or(QString()), FixedPalette::white(70), this));

    auto* amounts = new QVBoxLayout;
    QLabel* total = billRowText(moneyText(bill.total.value_or(0)), Qt::white, this);
    total->setFont(bold);
    total->setAlignment(Qt::AlignRight);
    const bool paid = bill.paid == 1;
    QLabel* state = billRowText(paid ? QStringLiteral("PAYÉ") : QStringLiteral("NON PAYÉ"),
        paid ? FixedPalette::green() : FixedPalette::red(), this);
    state->setAlignment(Qt::AlignRight);
    amounts->addWidget(total);
    amounts->addWidget(state);

    m_edit->setIcon(BillingIcons::icon(BillingIcons::Glyph::edit, Qt::white));
    m_edit->setToolTip(QStringLiteral("Modifier"));
    m_edit->setFlat(true);
    connect(m_edit, &QPushButton::clicked, this, [this] { emit openRequested(m_bill); });

    auto* row = new QHBoxLayout(this);
    row->addWidget(icon);
    row->addLayout(text, 1);
    row->addLayout(amounts);
    row->addWidget(m_edit);
}

void BillRow::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit openRequested(m_bill);
    QFrame::mouseReleaseEvent(event);
}

void BillRow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter
        || event->key() == Qt::Key_Space) {
        emit openRequested(m_bill);
        return;
    }
    QFrame::keyPressEvent(event);
}
