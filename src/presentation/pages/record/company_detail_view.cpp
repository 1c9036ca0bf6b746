/*
 * Builds a company's record view: the constructor makes the general tab and passes it to the
 * base's build().
 */
#include "presentation/pages/record/company_detail_view.h"

#include "data/models/company.h"
#include "presentation/widgets/record/general_tab_company.h"

CompanyDetailView::CompanyDetailView(AppContainer* container, const AppTab& tab, QWidget* parent)
    : RecordDetailView(container, tab, parent)
{
    // An entity of another class casts to null, and an empty Company then takes its place.
    auto company = std::dynamic_pointer_cast<const Company>(tab.entity);
    build(new GeneralTabCompany(
        container, company ? company : std::make_shared<const Company>(), tab.id, subTabParent()));
}

GeneralTabCompany* CompanyDetailView::generalTabCompany() const
{
    return static_cast<GeneralTabCompany*>(generalTab());
}
