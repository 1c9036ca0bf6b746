/*
 * Fills the tab with one centred, faded label and takes over the shared record, which is kept but
 * not displayed.
 */
#include "presentation/widgets/record_tabs/general_tab_placeholder.h"

#include "config/themes/record_palette.h"
#include "data/models/entity.h"
#include "utils/widgets/plain_text.h"

#include <QLabel>
#include <QVBoxLayout>

GeneralTabPlaceholder::GeneralTabPlaceholder(std::shared_ptr<const Entity> record, QWidget* parent)
    : RecordGeneralTab(parent)
    , m_record(std::move(record))
{
    QLabel* label = plainTextLabel(QStringLiteral("GÉNÉRALE"), this);
    label->setAlignment(Qt::AlignCenter);
    // A copy is changed and set back, so the label's other palette colours stay.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, RecordPalette::white(54));
    label->setPalette(palette);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
}
