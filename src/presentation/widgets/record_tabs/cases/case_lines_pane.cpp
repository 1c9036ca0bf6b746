#include "presentation/widgets/record_tabs/cases/case_lines_pane.h"

#include "config/themes/fixed_palette.h"
#include "presentation/kit/app_icon.h"
#include "presentation/kit/batch_layout.h"
#include "presentation/kit/failed_load_panel.h"
#include "presentation/kit/ink_keeper.h"
#include "presentation/kit/lazy_batches.h"
#include "presentation/kit/list_focus_keeper.h"
#include "presentation/widgets/record_tabs/cases/case_line_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {
QToolButton* linesPaneButton(const QIcon& icon, const QString& toolTip, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setIcon(icon);
    button->setIconSize(QSize(22, 22));
    button->setToolTip(toolTip);
    button->setAccessibleName(toolTip);
    button->setAutoRaise(true);
    return button;
}

QLabel* linesPaneDimLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    InkKeeper::keepText(label, LookInk::dimmed(54));
    return label;
}
} // namespace

CaseLinesPane::CaseLinesPane(QWidget* parent)
    : QScrollArea(parent)
    , m_none(linesPaneDimLabel(
          QStringLiteral("Sélectionnez ou créez une note pour voir les détails"), this))
    , m_content(new QWidget(this))
    , m_description(new QLabel(m_content))
    , m_addLine(new QToolButton(m_content))
    , m_export(linesPaneButton(AppIcon::icon(AppIcon::Glyph::pdf, FixedPalette::orange()),
          QStringLiteral("Exporter cette note"), m_content))
    , m_delete(linesPaneButton(AppIcon::icon(AppIcon::Glyph::deleteBin, FixedPalette::redAccent()),
          QStringLiteral("Supprimer la note"), m_content))
    , m_noLines(
          linesPaneDimLabel(QStringLiteral("Aucune note détaillée pour ce dossier."), m_content))
    , m_failure(new FailedLoadPanel(m_content))
    , m_linesBox(new QWidget(m_content))
    , m_batches(new LazyBatches(this, [this] { return m_cards.size() < m_lines.size(); }))
    , m_focusKeeper(new ListFocusKeeper(m_linesBox))
{
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    // The cards wrap their text to the pane's width.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_addLine->setText(QStringLiteral("+"));
    m_addLine->setToolTip(QStringLiteral("Nouvelle histoire de la note"));
    m_addLine->setAccessibleName(QStringLiteral("Nouvelle histoire de la note"));
    m_addLine->setAutoRaise(true);
    QFont plus = m_addLine->font();
    plus.setPointSizeF(plus.pointSizeF() * 1.6);
    plus.setBold(true);
    m_addLine->setFont(plus);

    m_description->setTextFormat(Qt::PlainText);
    m_description->setWordWrap(true);
    QFont large = m_description->font();
    large.setPointSizeF(large.pointSizeF() * 1.5);
    m_description->setFont(large);
    auto* heading = new QLabel(QStringLiteral("HISTORIQUE / NOTES DÉTAILLÉES"), m_content);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    QPalette blue = heading->palette();
    blue.setColor(QPalette::WindowText, FixedPalette::blueAccent());
    heading->setPalette(blue);
    auto* divider = new QFrame(m_content);
    divider->setFrameShape(QFrame::HLine);

    auto* top = new QHBoxLayout;
    top->addWidget(m_description, 1);
    top->addWidget(m_addLine);
    top->addWidget(m_export);
    top->addWidget(m_delete);

    auto* lines = new QVBoxLayout(m_linesBox);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(10);
    // The margins of the list's toolbar and of the details: the lines keep what height is left.
    auto* layout = new QVBoxLayout(m_content);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addLayout(top);
    layout->addWidget(heading);
    layout->addWidget(divider);
    layout->addWidget(m_noLines);
    layout->addWidget(m_failure);
    layout->addWidget(m_linesBox);
    layout->addStretch();
    m_content->hide();
    setWidget(m_none);

    connect(m_addLine, &QToolButton::clicked, this, &CaseLinesPane::addLineRequested);
    connect(m_export, &QToolButton::clicked, this, &CaseLinesPane::exportRequested);
    connect(m_delete, &QToolButton::clicked, this, &CaseLinesPane::deleteRequested);
    connect(m_failure, &FailedLoadPanel::retryRequested, this, &CaseLinesPane::retryRequested);
    connect(m_batches, &LazyBatches::moreWanted, this,
        [this] { _buildUpTo(m_cards.size() + batchSize); });
}

void CaseLinesPane::setCase(const std::optional<Case>& record)
{
    if (!record) {
        if (widget() != m_none) {
            // A widget taken out of the scroll area belongs to no one: the pane keeps it.
            takeWidget()->setParent(this);
            setWidget(m_none);
        }
        return;
    }
    if (widget() != m_content) {
        takeWidget()->setParent(this);
        m_none->hide();
        setWidget(m_content);
        m_content->show();
    }
    m_description->setText(record->description.value_or(QString()).isEmpty()
            ? QStringLiteral("Pas de description")
            : *record->description);
    // A card added to a box on screen is shown later on its own, and each of those shows lays
    // every card out again: the box is filled hidden and shown once, its cards with it.
    m_linesBox->hide();
    // The cards may be inside the click that led here: they go once it has returned.
    for (QWidget* batch : std::as_const(m_cardBatches)) {
        batch->hide();
        batch->deleteLater();
    }
    m_cardBatches.clear();
    m_cards.clear();
    m_batches->setLastItem(nullptr);
    m_lines = record->lstCaseHistory;
    _buildUpTo(batchSize);
    m_focusKeeper->setItems({ m_cards.begin(), m_cards.end() });
    m_noLines->setVisible(m_lines.isEmpty());
    m_failure->clear();
    m_addLine->setEnabled(true);
    m_export->setEnabled(true);
    m_linesBox->show();
}

void CaseLinesPane::showLinesFailure(const QString& text)
{
    m_failure->showFailure(
        QStringLiteral("Les notes détaillées de ce dossier n'ont pas pu être chargées.\n") + text);
    m_noLines->hide();
    m_linesBox->hide();
    m_addLine->setEnabled(false);
    m_export->setEnabled(false);
}

QWidget* CaseLinesPane::failureBox() const
{
    return m_failure;
}

QLabel* CaseLinesPane::failureLabel() const
{
    return m_failure->label();
}

QPushButton* CaseLinesPane::retryButton() const
{
    return m_failure->retryButton();
}

void CaseLinesPane::_buildUpTo(qsizetype count)
{
    const qsizetype wanted = std::min(count, m_lines.size());
    if (wanted <= m_cards.size())
        return;
    // Each batch comes in a holder of its own, shown once with its cards: the box's layout sees
    // one item more, and the cards built before are neither laid out again nor resized.
    auto* batch = new QWidget(m_linesBox);
    auto* layout = new BatchLayout(batch);
    layout->setSpacing(m_linesBox->layout()->spacing());
    QWidget* before = m_cards.isEmpty() ? m_delete : m_tabTail.data();
    for (qsizetype index = m_cards.size(); index < wanted; ++index) {
        auto* card = new CaseLineCard(m_lines.at(index), batch);
        connect(card, &CaseLineCard::editRequested, this, &CaseLinesPane::editLineRequested);
        connect(card, &CaseLineCard::deleteRequested, this, &CaseLinesPane::deleteLineRequested);
        layout->addWidget(card);
        m_cards.append(card);
    }
    // A card added later still comes, for Tab, right after the card above it.
    m_tabTail = LazyBatches::chainAfter(before, { batch });
    LazyBatches::addBatch(m_linesBox, batch);
    m_cardBatches.append(batch);
    m_batches->setLastItem(m_cards.last());
    m_focusKeeper->setItems({ m_cards.begin(), m_cards.end() });
}
