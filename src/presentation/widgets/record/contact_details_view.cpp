#include "presentation/widgets/record/contact_details_view.h"

#include "config/themes/record_palette.h"
#include "data/models/contact.h"
#include "presentation/widgets/record/contact_choices.h"
#include "presentation/widgets/record/contact_display.h"
#include "presentation/widgets/record/info_row.h"
#include "presentation/widgets/record/section_divider.h"

#include <QGridLayout>

namespace {
using Line = QList<std::pair<const char*, int>>;

// Each line: its labels with the columns (of six) each takes; a divider goes before the lines
// whose flag is set.
const QList<std::pair<Line, bool>>& lines()
{
    static const QList<std::pair<Line, bool>> all {
        { { { "Dossier", 2 }, { "Date de naissance", 2 }, { "Statut", 2 } }, false },
        { { { "Nom", 2 }, { "Prénom", 2 }, { "Genre", 2 } }, true },
        { { { "Téléphone", 3 }, { "Courriel", 3 } }, true },
        { { { "Rue", 4 }, { "Ville", 2 } }, true },
        { { { "Code Postal", 2 }, { "Province", 2 }, { "Pays", 2 } }, false },
        { { { "Site", 3 }, { "Local", 3 } }, true },
        { { { "Note", 6 } }, true },
    };
    return all;
}

} // namespace

ContactDetailsView::ContactDetailsView(QWidget* parent)
    : QWidget(parent)
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(6);
    int gridRow = 0;
    for (const auto& [line, dividerBefore] : lines()) {
        if (dividerBefore)
            grid->addWidget(newSectionDivider(this), gridRow++, 0, 1, 6);
        int column = 0;
        for (const auto& [label, span] : line) {
            auto* row = new InfoRow(QString::fromUtf8(label), QString(), this);
            m_rows.insert(QString::fromUtf8(label), row);
            grid->addWidget(row, gridRow, column, 1, span);
            column += span;
        }
        ++gridRow;
    }
    for (int column = 0; column < 6; ++column)
        grid->setColumnStretch(column, 1);
}

void ContactDetailsView::show(const Contact& contact, const ReferenceDataNotifier* referenceData)
{
    using D = ContactDisplay;
    m_rows[QStringLiteral("Dossier")]->setValue(
        D::orDashes(contact.chartno), RecordPalette::blueAccent());
    m_rows[QStringLiteral("Date de naissance")]->setValue(D::orDashes(contact.ddn));
    m_rows[QStringLiteral("Statut")]->setValue(
        D::statusText(contact), D::statusColor(contact, referenceData));
    m_rows[QStringLiteral("Nom")]->setValue(D::orDashes(contact.lastname));
    m_rows[QStringLiteral("Prénom")]->setValue(D::orDashes(contact.firstname));
    m_rows[QStringLiteral("Genre")]->setValue(ContactChoices::sexText(contact.sex));
    m_rows[QStringLiteral("Téléphone")]->setValue(D::orDashes(contact.phone));
    m_rows[QStringLiteral("Courriel")]->setValue(D::orDashes(contact.email));
    m_rows[QStringLiteral("Rue")]->setValue(D::orDashes(contact.street));
    m_rows[QStringLiteral("Ville")]->setValue(D::orDashes(contact.city));
    m_rows[QStringLiteral("Code Postal")]->setValue(D::orDashes(contact.postalCode));
    m_rows[QStringLiteral("Province")]->setValue(D::orDashes(contact.province));
    m_rows[QStringLiteral("Pays")]->setValue(D::orDashes(contact.country));
    m_rows[QStringLiteral("Site")]->setValue(D::siteName(contact, referenceData));
    m_rows[QStringLiteral("Local")]->setValue(D::localName(contact, referenceData));
    m_rows[QStringLiteral("Note")]->setValue(
        contact.note ? *contact.note : QStringLiteral("Aucune note"));
}
