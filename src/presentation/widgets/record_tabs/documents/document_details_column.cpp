/*
 * Shows one document's rows of caption and value above a chip that tells whether it is active. The
 * constructor builds the fixed frame once, as a stack of a blank page and a details page.
 * setDocument() then picks the page, rebuilds the rows under m_rows and repaints the chip, which
 * stays the same button throughout. The column changes no document itself: a click on the chip
 * leaves as toggleRequested(), and a new state shows once setDocument() is called with it.
 */
#include "presentation/widgets/record_tabs/documents/document_details_column.h"

#include "config/themes/fixed_palette.h"
#include "data/models/pure_helper.h"
#include "presentation/kit/app_icon.h"
#include "presentation/kit/content_height_scroll.h"
#include "presentation/widgets/shared/detail_row.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// The rows' least height: about two of them.
constexpr int rowsMinimumHeight = 56;

// The area of the rows: it asks for their whole height, as they are now, and scrolls when it
// gets less.
class RowsArea : public ContentHeightScroll
{
public:
    using ContentHeightScroll::ContentHeightScroll;

    // The rows are a few: they all stay in view, and the panes round them give way instead
    // (the viewer's empty space, not a scroll box of two rows).
    QSize minimumSizeHint() const override
    {
        // Rows that need 120 pixels give a least height of 120, rows that need 30 give 56; the
        // width stays that of the base class.
        const QSize least = ContentHeightScroll::minimumSizeHint();
        return QSize(least.width(), std::max(rowsMinimumHeight, sizeHint().height()));
    }
};
} // namespace

DocumentDetailsColumn::DocumentDetailsColumn(QWidget* parent)
    : QWidget(parent)
    , m_stack(new QStackedLayout(this))
    , m_rows(nullptr)
    , m_rowsScroll(nullptr)
    , m_chip(nullptr)
{
    auto* details = new QWidget(this);
    m_rows = new QWidget(details);
    m_chip = new QPushButton(details);
    auto* heading = new QLabel(QStringLiteral("DÉTAILS DU DOCUMENT"), details);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    QPalette blue = heading->palette();
    blue.setColor(QPalette::WindowText, FixedPalette::blueAccent());
    heading->setPalette(blue);
    auto* divider = new QFrame(details);
    divider->setFrameShape(QFrame::HLine);
    auto* rows = new QVBoxLayout(m_rows);
    rows->setContentsMargins(0, 0, 0, 0);
    // Keeps the rows packed at the top when the area is taller than they are.
    rows->setAlignment(Qt::AlignTop);
    // Right to left puts the chip's icon after its text.
    m_chip->setLayoutDirection(Qt::RightToLeft);
    m_chip->setAutoFillBackground(true);
    // The rows scroll on their own, between the heading and the state's chip, only where even
    // their whole height cannot be given.
    m_rowsScroll = new RowsArea(m_rows, details);
    auto* layout = new QVBoxLayout(details);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(heading);
    layout->addWidget(divider);
    layout->addWidget(m_rowsScroll, 1);
    layout->addSpacing(10);
    layout->addWidget(new DetailRow(QStringLiteral("État:"), std::nullopt, m_chip, details));
    // The order of these two calls fixes the page numbers that setDocument() uses: 0 is the blank
    // page, 1 the details.
    m_stack->addWidget(new QWidget(this));
    m_stack->addWidget(details);
    connect(m_chip, &QPushButton::clicked, this, &DocumentDetailsColumn::toggleRequested);
    // Both pages must exist by now. This hides the column explicitly, so that showing its parent
    // does not bring it up before a document is set.
    setDocument(std::nullopt, std::nullopt);
}

void DocumentDetailsColumn::setDocument(
    const std::optional<Document>& document, const std::optional<QString>& author)
{
    if (!document) {
        m_stack->setCurrentIndex(0);
        setVisible(false);
        return;
    }
    setVisible(true);
    m_stack->setCurrentIndex(1);
    // Deleting a row also takes it out of the layout, so the new rows start from an empty one. The
    // chip's row is built under `details`, not m_rows, and so keeps its button and connection.
    qDeleteAll(m_rows->findChildren<DetailRow*>(Qt::FindDirectChildrenOnly));
    const QString name = document->name.value_or(QString());
    QList<std::pair<QString, QString>> rows {
        { QStringLiteral("Nom:"), name.isEmpty() ? QStringLiteral("S/O") : name },
        { QStringLiteral("Créé le:"),
            PureHelper::getStringFromDatetimeWithtime(document->createDate) },
        { QStringLiteral("Par:"), author.value_or(QStringLiteral("S/O")) },
        { QStringLiteral("Modifié le:"),
            PureHelper::getStringFromDatetimeWithtime(document->updateDate) },
    };
    const QString note = document->note.value_or(QString());
    if (!note.isEmpty())
        rows.append({ QStringLiteral("Note:"), note });
    for (const auto& [caption, value] : std::as_const(rows))
        m_rows->layout()->addWidget(new DetailRow(caption, value, nullptr, m_rows));

    // An unset isDeleted is not equal to 1, so such a document shows as active.
    const bool inactive = document->isDeleted == 1;
    m_chip->setText(inactive ? QStringLiteral("INACTIF") : QStringLiteral("ACTIF"));
    // Text and colour tell the present state, icon and tooltip what a click does: an inactive
    // document reads INACTIF beside a check mark that offers to reactivate it.
    m_chip->setIcon(AppIcon::icon(
        inactive ? AppIcon::Glyph::checkCircle : AppIcon::Glyph::close, Qt::white, 14));
    m_chip->setToolTip(inactive ? QStringLiteral("Réactiver le document")
                                : QStringLiteral("Désactiver le document"));
    QPalette chip = m_chip->palette();
    chip.setColor(QPalette::Button, inactive ? FixedPalette::darkRed() : QColor(0x1B, 0x5E, 0x20));
    chip.setColor(QPalette::ButtonText, Qt::white);
    m_chip->setPalette(chip);
}

// The caption must match exactly, colon included: "Par:" finds the author, "Par" nothing. The
// chip's row is not searched, as it stands outside m_rows.
QString DocumentDetailsColumn::valueOf(const QString& caption) const
{
    for (const DetailRow* row : m_rows->findChildren<DetailRow*>(Qt::FindDirectChildrenOnly)) {
        if (row->label() == caption)
            return row->valueText();
    }
    return {};
}
