#include "presentation/pages/record/company_detail_view.h"

#include "presentation/widgets/record_tabs/general_tab_placeholder.h"

CompanyDetailView::CompanyDetailView(AppContainer* container, const AppTab& tab, QWidget* parent)
    : RecordDetailView(container, tab, parent)
{
    // The company's general tab is not built yet: it shows its name until it is.
    build(new GeneralTabPlaceholder(tab.entity, this));
}
