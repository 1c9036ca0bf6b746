#pragma once

#include "presentation/pages/record/record_detail_view.h"

class GeneralTabCompany;

// The record view of a company's tab: "GÉNÉRALE" is GeneralTabCompany, followed by the record
// tabs of a company.
class CompanyDetailView : public RecordDetailView
{
    Q_OBJECT
public:
    CompanyDetailView(AppContainer* container, const AppTab& tab, QWidget* parent = nullptr);

    GeneralTabCompany* generalTabCompany() const;
};
