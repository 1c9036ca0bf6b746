#include "presentation/widgets/record_tabs/cases/case_details_column.h"

#include "config/themes/fixed_palette.h"
#include "data/models/pure_helper.h"
#include "generated/s.h"
#include "presentation/kit/app_icon.h"
#include "presentation/widgets/record_tabs/cases/case_labels.h"
#include "presentation/widgets/shared/detail_row.h"

#include <QLabel>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

CaseDetailsColumn::CaseDetailsColumn(QWidget* parent)
    : QWidget(parent)
    , m_stack(new QStackedLayout(this))
    , m_details(new QWidget(this))
    , m_title(new QLabel(m_details))
    , m_rows(new QWidget(m_details))
    , m_chip(new QPushButton(m_details))
{
    auto* none = new QLabel(QStringLiteral("Sélectionnez une note pour voir les détails"), this);
    none->setAlignment(Qt::AlignCenter);
    none->setWordWrap(true);
    auto* heading = new QLabel(QStringLiteral("DÉTAILS DE LA NOTE"), m_details);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    QPalette blue = heading->palette();
    blue.setColor(QPalette::WindowText, FixedPalette::blueAccent());
    heading->setPalette(blue);
    auto* divider = new QFrame(m_details);
    divider->setFrameShape(QFrame::HLine);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setWordWrap(true);
    m_title->setFont(bold);
    new QVBoxLayout(m_rows);
    m_rows->layout()->setContentsMargins(0, 0, 0, 0);
    m_chip->setIcon(AppIcon::icon(AppIcon::Glyph::close, Qt::white, 14));
    m_chip->setLayoutDirection(Qt::RightToLeft);
    m_chip->setAutoFillBackground(true);
    m_chip->setToolTip(QStringLiteral("Désactiver ou réactiver la note"));
    auto* layout = new QVBoxLayout(m_details);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(heading);
    layout->addWidget(divider);
    layout->addWidget(m_title);
    layout->addWidget(m_rows);
    layout->addSpacing(6);
    layout->addWidget(new DetailRow(QStringLiteral("État :"), std::nullopt, m_chip, m_details));
    m_stack->addWidget(none);
    m_stack->addWidget(m_details);
    connect(m_chip, &QPushButton::clicked, this, &CaseDetailsColumn::toggleRequested);
}

void CaseDetailsColumn::setCase(
    const std::optional<Case>& record, const std::optional<QString>& author)
{
    if (!record) {
        m_stack->setCurrentIndex(0);
        return;
    }
    m_stack->setCurrentIndex(1);
    m_title->setText(CaseLabels::title(*record)
        + (record->id.value_or(0) < 1 ? QStringLiteral(" *") : QString()));
    qDeleteAll(m_rows->findChildren<DetailRow*>(Qt::FindDirectChildrenOnly));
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
    for (const auto& [caption, value] : rows)
        m_rows->layout()->addWidget(new DetailRow(caption, value, nullptr, m_rows));
    const bool inactive = record->isDeleted == 1;
    m_chip->setText(inactive ? QStringLiteral("INACTIF") : QStringLiteral("ACTIF"));
    QPalette chip = m_chip->palette();
    chip.setColor(QPalette::Button, inactive ? FixedPalette::darkRed() : QColor(0x1B, 0x5E, 0x20));
    chip.setColor(QPalette::ButtonText, Qt::white);
    m_chip->setPalette(chip);
}

QString CaseDetailsColumn::valueOf(const QString& caption) const
{
    for (const DetailRow* row : m_rows->findChildren<DetailRow*>(Qt::FindDirectChildrenOnly)) {
        if (row->label() == caption)
            return row->valueText();
    }
    return {};
}
