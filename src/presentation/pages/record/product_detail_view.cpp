#include "presentation/pages/record/product_detail_view.h"

#include "presentation/widgets/record_tabs/general_tab_placeholder.h"

ProductDetailView::ProductDetailView(AppContainer* container, const AppTab& tab, QWidget* parent)
    : RecordDetailView(container, tab, parent)
{
    // The product's general tab is not built yet: it shows its name until it is.
    build(new GeneralTabPlaceholder(tab.entity, this));
}
