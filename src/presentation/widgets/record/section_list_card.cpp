#include "presentation/widgets/record/section_list_card.h"

#include "config/themes/fixed_palette.h"
#include "presentation/kit/app_icon.h"
#include "presentation/widgets/record/sub_record_row.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

SectionListCard::SectionListCard(const QString& title, const QIcon& icon, QWidget* parent)
    : SectionFrame(title, icon, parent)
    , m_add(new QPushButton(this))
    , m_rowsHolder(new QWidget(this))
    , m_rowsLayout(new QVBoxLayout(m_rowsHolder))
    , m_empty(new QLabel(QStringLiteral("Aucune donnée"), m_rowsHolder))
{
    m_add->setIcon(AppIcon::symbol(AppIcon::Symbol::add, FixedPalette::blueAccent(), 20));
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
    QPalette palette = m_empty->palette();
    palette.setColor(QPalette::WindowText, FixedPalette::white(38));
    m_empty->setPalette(palette);
    m_rowsLayout->addWidget(m_empty);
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
    const bool onScreen = m_rowsHolder->isVisible();
    if (onScreen)
        m_rowsHolder->hide();
    for (SubRecordRow* row : this->rows())
        delete row;
    int shown = 0;
    if (rows) {
        for (const SubRecordRowData& row : *rows) {
            if (rule && !rule(row))
                continue;
            m_rowsLayout->addWidget(new SubRecordRow(row, m_rowsHolder));
            ++shown;
        }
    }
    m_empty->setVisible(shown == 0);
    if (onScreen)
        m_rowsHolder->show();
}

QList<SubRecordRow*> SectionListCard::rows() const
{
    return m_rowsHolder->findChildren<SubRecordRow*>(Qt::FindDirectChildrenOnly);
}

bool SectionListCard::isEmptyTextShown() const
{
    return !m_empty->isHidden();
}
