/*
 * Builds a site's card once, in the constructor, from the site and the list of types. The header
 * takes the colour disc and the type's label, the body takes the address and a row of marks, and
 * the row actions are added last.
 */
#include "presentation/pages/admin/site_card.h"

#include "config/themes/fixed_palette.h"
#include "data/providers/admin_data_rules.h"
#include "data/providers/admin_frame_rules.h"
#include "presentation/kit/ink_keeper.h"
#include "presentation/pages/admin/template_card_marks.h"
#include "presentation/widgets/shared/plain_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

SiteCard::SiteCard(const Site& site, const QList<Type>& types, QWidget* parent)
    : AdminCard(AppIcon::Glyph::business, site.name.value_or(QStringLiteral("---")),
        AdminDataRules::isDeletedReference(site.isDeleted), 0.6, parent)
{
    markDeletedWithBin();
    header()->insertWidget(0,
        TemplateCardMarks::dot(
            AdminFrameRules::colorOrDefault(site.color.value_or(QString()), Qt::white), this));
    for (const Type& type : types) {
        // The first test matters for a site without a type: two empty optionals compare equal, so
        // such a site would otherwise take the label of a type that has no id.
        if (site.idType && type.id == site.idType) {
            QLabel* label = plainTextLabel(type.nameFr.value_or(QString()), this);
            label->setProperty("textStyle", QStringLiteral("caption"));
            header()->addWidget(label);
            break;
        }
    }
    body()->addWidget(plainTextLabel(site.street, this));
    body()->addWidget(plainTextLabel(site.city + QStringLiteral(" ") + site.postalCode, this));
    auto* marks = new QHBoxLayout;
    // A missing flag counts as 0, so only a stored 1 shows the star.
    if (site.isDefault.value_or(0) == 1)
        marks->addWidget(TemplateCardMarks::star(QStringLiteral("Site par défaut"), this));
    if (site.isRdv) {
        auto* rdv = new QLabel(this);
        InkKeeper::keepGlyph(
            rdv, AppIcon::Glyph::calendarMonth, LookInk::readableOf(FixedPalette::green()), 18);
        rdv->setToolTip(QStringLiteral("Disponible pour RDV"));
        rdv->setAccessibleName(rdv->toolTip());
        marks->addWidget(rdv);
    }
    // Keeps the marks together at the left, whether there are two, one or none.
    marks->addStretch();
    body()->addLayout(marks);
    AdminRowActions actions;
    actions.systemRow = site.idClient == 0;
    addRowActions(actions);
}
