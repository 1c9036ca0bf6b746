#pragma once

#include "presentation/pages/record/record_detail_view.h"

// The record view of a company's tab: "GÉNÉRALE" followed by the record tabs of a company.
class CompanyDetailView : public RecordDetailView
{
    Q_OBJECT
public:
    CompanyDetailView(AppContainer* container, const AppTab& tab, QWidget* parent = nullptr);
};
