/*
 * Lays out a contact's values as a fixed grid of labelled rows and fills them on each call of
 * show(). The constructor builds the rows from the table of lines, and show() then finds each one
 * again by its label. The labels are therefore keys as well as captions: one changed in the table
 * must be changed in show() too.
 */
#include "presentation/widgets/record/contact_details_view.h"

#include "config/themes/fixed_palette.h"
#include "data/models/contact.h"
#include "presentation/widgets/record/contact_choices.h"
#include "presentation/widgets/record/contact_display.h"
#include "presentation/widgets/record/info_row.h"
#include "presentation/widgets/record/record_display.h"

namespace {
// In columns of six.
const QList<InfoGrid::Line> lines {
    { { { "Dossier", 2 }, { "Date de naissance", 2 }, { "Statut", 2 } }, false },
    { { { "Nom", 2 }, { "Prénom", 2 }, { "Genre", 2 } }, true },
    { { { "Téléphone", 3 }, { "Courriel", 3 } }, true },
    { { { "Rue", 4 }, { "Ville", 2 } }, true },
    { { { "Code Postal", 2 }, { "Province", 2 }, { "Pays", 2 } }, false },
    { { { "Site", 3 }, { "Local", 3 } }, true },
    { { { "Note", 6 } }, true },
};
} // namespace

// The widths in each line add up to the six columns given here, for example 4 for "Rue" and 2 for
// "Ville".
ContactDetailsView::ContactDetailsView(QWidget* parent)
    : InfoGrid(lines, 6, parent)
{ }

// Every row is set on each call, so nothing of a contact shown earlier remains.
void ContactDetailsView::show(
    const Contact& contact, const ReferenceDataNotifier* referenceData, const QString& language)
{
    using D = ContactDisplay;
    row(QStringLiteral("Dossier"))
        ->setValue(RecordDisplay::orDashes(contact.chartno), FixedPalette::blueAccent());
    // The birth date is shown as the stored text, without being parsed.
    row(QStringLiteral("Date de naissance"))->setValue(RecordDisplay::orDashes(contact.ddn));
    // Unlike its neighbours, this row gets an empty text and not dashes when the contact has no
    // status.
    row(QStringLiteral("Statut"))
        ->setValue(D::statusText(contact, language), D::statusColor(contact, referenceData));
    row(QStringLiteral("Nom"))->setValue(RecordDisplay::orDashes(contact.lastname));
    row(QStringLiteral("Prénom"))->setValue(RecordDisplay::orDashes(contact.firstname));
    row(QStringLiteral("Genre"))->setValue(ContactChoices::sexText(contact.sex));
    row(QStringLiteral("Téléphone"))->setValue(RecordDisplay::orDashes(contact.phone));
    row(QStringLiteral("Courriel"))->setValue(RecordDisplay::orDashes(contact.email));
    row(QStringLiteral("Rue"))->setValue(RecordDisplay::orDashes(contact.street));
    row(QStringLiteral("Ville"))->setValue(RecordDisplay::orDashes(contact.city));
    row(QStringLiteral("Code Postal"))->setValue(RecordDisplay::orDashes(contact.postalCode));
    row(QStringLiteral("Province"))->setValue(RecordDisplay::orDashes(contact.province));
    row(QStringLiteral("Pays"))->setValue(RecordDisplay::orDashes(contact.country));
    row(QStringLiteral("Site"))->setValue(D::siteName(contact, referenceData));
    row(QStringLiteral("Local"))->setValue(D::localName(contact, referenceData));
    // The wording for no note applies only when the note is missing; a note that is present but
    // empty is passed on as it is.
    row(QStringLiteral("Note"))
        ->setValue(contact.note ? *contact.note : QStringLiteral("Aucune note"));
}
