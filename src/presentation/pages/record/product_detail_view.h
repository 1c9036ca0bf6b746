#pragma once

#include "presentation/pages/record/record_detail_view.h"

class GeneralTabItem;

// The record view of a product's tab: "GÉNÉRALE" is GeneralTabItem, followed by the record tabs
// of a product.
class ProductDetailView : public RecordDetailView
{
    Q_OBJECT
public:
    ProductDetailView(AppContainer* container, const AppTab& tab, QWidget* parent = nullptr);

    GeneralTabItem* generalTabItem() const;
};
