/*
 * Builds a product's record view on the base class, giving it a general tab made from the tab's
 * Item.
 */
#include "presentation/pages/record/product_detail_view.h"

#include "data/models/item.h"
#include "presentation/widgets/record/general_tab_item.h"

ProductDetailView::ProductDetailView(AppContainer* container, const AppTab& tab, QWidget* parent)
    : RecordDetailView(container, tab, parent)
{
    auto item = std::dynamic_pointer_cast<const Item>(tab.entity);
    build(new GeneralTabItem(
        container, item ? item : std::make_shared<const Item>(), tab.id, subTabParent()));
}

GeneralTabItem* ProductDetailView::generalTabItem() const
{
    // generalTab() returns the GeneralTabItem that the constructor passed to build().
    return static_cast<GeneralTabItem*>(generalTab());
}
