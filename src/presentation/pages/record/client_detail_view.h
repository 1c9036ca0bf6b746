#pragma once

#include "presentation/pages/record/record_detail_view.h"

class GeneralTabClient;

// The record view of a contact's tab: "GÉNÉRALE" is GeneralTabClient, followed by the forms,
// notes, documents, billing and history tabs. It logs "Affichage index: " + the sub-tab +
// " pour le dossier " + the tab id each time it is brought up to date.
class ClientDetailView : public RecordDetailView
{
    Q_OBJECT
public:
    ClientDetailView(AppContainer* container, const AppTab& tab, QWidget* parent = nullptr);

    GeneralTabClient* generalTabClient() const;

protected:
    void onShown(const AppTab& tab) override;
    void onSaveShortcut() override;
};
