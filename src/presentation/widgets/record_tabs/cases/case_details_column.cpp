/*
 * Shows the selected case as a title, a grid of captioned rows and a state chip, or a notice when
 * there is none. setCase deletes and rebuilds the case's rows; setNarrow and the fold button
 * change only where the parts stand, through _arrange. Both paths end in _placeRows, which lays
 * the grid out afresh. No list of rows is kept: _caseRows finds them as direct children of
 * m_details, so a row's parent and its order of creation matter.
 */
#include "presentation/widgets/record_tabs/cases/case_details_column.h"

#include "config/themes/fixed_palette.h"
#include "data/models/pure_helper.h"
#include "generated/s.h"
#include "presentation/kit/app_icon.h"
#include "presentation/widgets/record_tabs/cases/case_labels.h"
#include "presentation/widgets/shared/detail_row.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

// Creates every part once; only the case's rows come and go later. _arrange needs m_state, so the
// state's row is made before the first call.
CaseDetailsColumn::CaseDetailsColumn(QWidget* parent)
    : QWidget(parent)
    , m_stack(new QStackedLayout(this))
    , m_details(new QWidget(this))
    , m_layout(new QVBoxLayout(m_details))
    , m_headingLine(new QHBoxLayout)
    , m_heading(new QLabel(QStringLiteral("DÉTAILS DE LA NOTE"), m_details))
    , m_fold(new QToolButton(m_details))
    , m_divider(new QFrame(m_details))
    , m_title(new QLabel(m_details))
    , m_grid(new QGridLayout)
    , m_chip(new QPushButton(m_details))
{
    auto* none = new QLabel(QStringLiteral("Sélectionnez une note pour voir les détails"), this);
    none->setAlignment(Qt::AlignCenter);
    none->setWordWrap(true);
    QFont bold = m_heading->font();
    bold.setBold(true);
    m_heading->setFont(bold);
    QPalette blue = m_heading->palette();
    blue.setColor(QPalette::WindowText, FixedPalette::blueAccent());
    m_heading->setPalette(blue);
    // The heading as a toggle, where the block folds.
    m_fold->setText(m_heading->text());
    m_fold->setFont(bold);
    blue.setColor(QPalette::ButtonText, FixedPalette::blueAccent());
    m_fold->setPalette(blue);
    m_fold->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_fold->setAutoRaise(true);
    // Checked means open; isFolded and setNarrow rely on this sense.
    m_fold->setCheckable(true);
    m_fold->setToolTip(QStringLiteral("Afficher ou masquer les détails de la note"));
    m_fold->setAccessibleName(m_fold->toolTip());
    m_fold->hide();
    m_divider->setFrameShape(QFrame::HLine);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setWordWrap(true);
    m_title->setFont(bold);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setHorizontalSpacing(24);
    m_grid->setVerticalSpacing(0);
    m_chip->setIcon(AppIcon::icon(AppIcon::Glyph::close, Qt::white, 14));
    // Right to left puts the cross after the text instead of before it.
    m_chip->setLayoutDirection(Qt::RightToLeft);
    m_chip->setAutoFillBackground(true);
    m_chip->setToolTip(QStringLiteral("Désactiver ou réactiver la note"));
    m_headingLine->addWidget(m_fold, 0, Qt::AlignLeft);
    m_headingLine->addWidget(m_heading);
    m_layout->setContentsMargins(8, 8, 8, 8);
    m_layout->addLayout(m_headingLine);
    m_layout->addWidget(m_divider);
    m_layout->addWidget(m_title);
    m_layout->addLayout(m_grid);
    // Every part is the block's own child, whichever line it stands on: folding moves none of
    // them to another parent.
    m_state = new DetailRow(QStringLiteral("État :"), std::nullopt, m_chip, m_details);
    _arrange();
    // The order gives the indexes that setCase uses: 0 for the notice, 1 for the details. The
    // notice, added first, shows until a case is set.
    m_stack->addWidget(none);
    m_stack->addWidget(m_details);
    connect(m_chip, &QPushButton::clicked, this, &CaseDetailsColumn::toggleRequested);
    connect(m_fold, &QToolButton::toggled, this, &CaseDetailsColumn::_arrange);
}

// Without a case, only the page changes: the former rows stay on the hidden page until the next
// case replaces them.
void CaseDetailsColumn::setCase(
    const std::optional<Case>& record, const std::optional<QString>& author)
{
    if (!record) {
        m_stack->setCurrentIndex(0);
        return;
    }
    m_stack->setCurrentIndex(1);
    // A case with no id, or with an id below 1, gets the star: id 0 shows "Title *", id 12 shows
    // "Title".
    m_title->setText(CaseLabels::title(*record)
        + (record->id.value_or(0) < 1 ? QStringLiteral(" *") : QString()));
    // Deleted at once, not later: a row still alive would be found again by _caseRows and placed
    // beside the new ones.
    qDeleteAll(_caseRows());
    const S* texts = S::of();
    const std::pair<QString, QString> rows[] = {
        { QStringLiteral("Créé le :"),
            PureHelper::getStringFromDatetimeWithtime(record->createDate) },
        { QStringLiteral("Par :"), author.value_or(QStringLiteral("S/O")) },
        { QStringLiteral("Modifié le :"),
            PureHelper::getStringFromDatetimeWithtime(record->updateDate) },
        { QStringLiteral("Statut :"),
            CaseLabels::stateLabel(record->state.value_or(QStringLiteral("open")), texts) },
        { QStringLiteral("Priorité :"),
            CaseLabels::priorityLabel(record->priority.value_or(QStringLiteral("normal")), texts) },
    };
    // Being a child of m_details is what makes a row known to _placeRows, so the pointer need not
    // be kept.
    for (const auto& [caption, value] : rows)
        new DetailRow(caption, value, nullptr, m_details);
    _placeRows();
    // Only the value 1 counts as inactive. The chip shows what the case says; a click just emits
    // toggleRequested, and the text changes with the next setCase.
    const bool inactive = record->isDeleted == 1;
    m_chip->setText(inactive ? QStringLiteral("INACTIF") : QStringLiteral("ACTIF"));
    QPalette chip = m_chip->palette();
    chip.setColor(QPalette::Button, inactive ? FixedPalette::darkRed() : QColor(0x1B, 0x5E, 0x20));
    chip.setColor(QPalette::ButtonText, Qt::white);
    m_chip->setPalette(chip);
}

void CaseDetailsColumn::setNarrow(bool narrow)
{
    // Stops here when the width class is unchanged, so that repeated calls while resizing do not
    // undo the user's own folding.
    if (narrow == m_narrow)
        return;
    m_narrow = narrow;
    // Folded again on each narrowing; toggled() arranges when the state changes.
    const QSignalBlocker quiet(m_fold);
    // Narrow unchecks the button, which folds; wide checks it. With its signals blocked, the
    // button does not call _arrange, so it is called once below, even if the check state did not
    // change.
    m_fold->setChecked(!narrow);
    _arrange();
}

bool CaseDetailsColumn::isFolded() const
{
    return m_narrow && !m_fold->isChecked();
}

// Moves the title and the state between the heading's line and the block below it. Removing a
// widget from a layout that does not hold it does nothing, so this can run again in the same
// state.
void CaseDetailsColumn::_arrange()
{
    const bool folded = isFolded();
    m_fold->setVisible(m_narrow);
    m_heading->setVisible(!m_narrow);
    m_fold->setArrowType(folded ? Qt::RightArrow : Qt::DownArrow);
    m_divider->setVisible(!folded);
    if (folded) {
        m_layout->removeWidget(m_title);
        m_grid->removeWidget(m_state);
        m_headingLine->addWidget(m_title, 1);
        m_headingLine->addWidget(m_state);
        m_title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    } else {
        m_headingLine->removeWidget(m_title);
        m_headingLine->removeWidget(m_state);
        // Right under the divider: the heading's line is item 0 and the divider 1, so the title
        // goes in at 2, above the grid.
        m_layout->insertWidget(m_layout->indexOf(m_divider) + 1, m_title);
        m_title->setAlignment(Qt::AlignCenter);
    }
    _placeRows();
}

void CaseDetailsColumn::_placeRows()
{
    // The state's row comes last, after the rows of the case in their order of creation; folded,
    // it stands on the heading's line instead.
    const bool folded = isFolded();
    QList<DetailRow*> rows = _caseRows();
    if (!folded)
        rows.append(m_state);
    // Taken out before being placed again, as the number of columns may have changed since.
    for (DetailRow* row : std::as_const(rows))
        m_grid->removeWidget(row);
    const int columns = m_narrow ? 2 : 1;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        m_grid->addWidget(rows[i], static_cast<int>(i) / columns, static_cast<int>(i) % columns);
        // Folded, this hides the case's rows only; the state is not in the list then and stays
        // visible beside the title.
        rows[i]->setVisible(!folded);
    }
}

QList<DetailRow*> CaseDetailsColumn::_caseRows() const
{
    QList<DetailRow*> rows = m_details->findChildren<DetailRow*>(Qt::FindDirectChildrenOnly);
    // The state's row is a direct child too, but outlives the case, so setCase must not delete it
    // with the others.
    rows.removeOne(m_state);
    return rows;
}

// The caption must match in full, colon included. The state's row is not searched, so "État :"
// gives an empty text.
QString CaseDetailsColumn::valueOf(const QString& caption) const
{
    for (const DetailRow* row : _caseRows()) {
        if (row->label() == caption)
            return row->valueText();
    }
    return {};
}
