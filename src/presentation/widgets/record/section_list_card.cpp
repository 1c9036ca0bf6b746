#include "presentation/widgets/record/section_list_card.h"

#include "config/themes/fixed_palette.h"
#include "presentation/kit/app_icon.h"
#include "presentation/kit/ink_keeper.h"
#include "presentation/kit/lazy_batches.h"
#include "presentation/kit/list_focus_keeper.h"
#include "presentation/widgets/record/sub_record_row.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

SectionListCard::SectionListCard(const QString& title, const QIcon& icon, QWidget* parent)
    : SectionFrame(title, icon, parent)
    , m_add(new QPushButton(this))
    , m_rowsHolder(new QWidget(this))
    , m_rowsLayout(new QVBoxLayout(m_rowsHolder))
    , m_empty(new QLabel(QStringLiteral("Aucune donnée"), m_rowsHolder))
    , m_batches(new LazyBatches(m_rowsHolder, [this] { return m_rows.size() < m_listed.size(); }))
    , m_focusKeeper(new ListFocusKeeper(m_rowsHolder))
{
    InkKeeper::keepSymbol(
        m_add, AppIcon::Symbol::add, LookInk::readableOf(FixedPalette::blueAccent()), 20);
    m_add->setFlat(true);
    m_add->setToolTip(QStringLiteral("Ajouter"));
    m_add->setEnabled(false);
    headerActions()->addWidget(m_add);
    connect(m_add, &QPushButton::clicked, this, [this] {
        if (m_addAction)
            m_addAction();
    });

    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(0);
    body()->addWidget(m_rowsHolder);
    QFont font = m_empty->font();
    font.setItalic(true);
    m_empty->setFont(font);
    InkKeeper::keepText(m_empty, LookInk::dimmed(38));
    m_rowsLayout->addWidget(m_empty);
    connect(m_batches, &LazyBatches::moreWanted, this,
        [this] { _buildUpTo(m_rows.size() + batchSize); });
    setRows(std::nullopt, {});
}

void SectionListCard::setAddAction(std::function<void()> action)
{
    m_addAction = std::move(action);
    m_add->setEnabled(bool(m_addAction));
}

void SectionListCard::setExtraAction(QWidget* control)
{
    control->setParent(this);
    headerActions()->insertWidget(0, control);
}

void SectionListCard::setRows(
    const std::optional<QList<SubRecordRowData>>& rows, const SubRecordRowRule& rule)
{
    // Rows are rebuilt whole: a row holds its actions, which name the record they came from.
    // On screen, the holder is hidden meanwhile: the new rows are then polished and laid out
    // once, all together, when it shows again. Off screen, that waits until the card shows.
    // Once on show, the holder asks for the next batch if the end of the rows is in reach.
    const bool onScreen = m_rowsHolder->isVisible();
    if (onScreen)
        m_rowsHolder->hide();
    const qsizetype built = m_rows.size();
    qDeleteAll(m_blocks);
    m_blocks.clear();
    m_rows.clear();
    m_listed.clear();
    if (rows) {
        for (const SubRecordRowData& row : *rows) {
            if (!rule || rule(row))
                m_listed.append(row);
        }
    }
    _buildUpTo(std::max<qsizetype>(built, batchSize));
    m_focusKeeper->setItems({ m_rows.begin(), m_rows.end() });
    m_empty->setVisible(m_listed.isEmpty());
    if (onScreen)
        m_rowsHolder->show();
}

void SectionListCard::_buildUpTo(qsizetype count)
{
    const qsizetype wanted = std::min(count, m_listed.size());
    if (wanted <= m_rows.size())
        return;
    auto* block = new QWidget(m_rowsHolder);
    auto* layout = new QVBoxLayout(block);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    QWidget* before = m_rows.isEmpty() ? m_add : m_tabTail.data();
    for (qsizetype index = m_rows.size(); index < wanted; ++index) {
        auto* row = new SubRecordRow(m_listed.at(index), block);
        layout->addWidget(row);
        m_rows.append(row);
    }
    // A row built later still comes, for Tab, right after the row above it.
    m_tabTail = LazyBatches::chainAfter(before, { block });
    m_rowsLayout->addWidget(block);
    m_blocks.append(block);
    m_batches->setLastItem(m_rows.isEmpty() ? nullptr : m_rows.last());
    m_focusKeeper->setItems({ m_rows.begin(), m_rows.end() });
}

bool SectionListCard::isEmptyTextShown() const
{
    return !m_empty->isHidden();
}
