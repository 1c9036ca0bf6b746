#pragma once

#include <QWidget>

#include <memory>

class Entity;

// One sub-tab view of a record view (general, forms, notes, documents, bills, history). It is
// created with the record view and kept, with its own state, while the record's tab is open; a
// record that replaces the tab's record reaches it through setRecord.
class RecordSubTab : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;

    virtual void setRecord(std::shared_ptr<const Entity> record) = 0;
    // Control+S in the record view while this sub-tab is shown, wherever the focus is in the
    // view: saves the sub-tab's work (the page of the forms tab). Nothing by default.
    virtual void saveShown() { }
};

// The first sub-tab ("GÉNÉRALE") of a record view.
class RecordGeneralTab : public RecordSubTab
{
    Q_OBJECT
public:
    using RecordSubTab::RecordSubTab;

    // Control+S in the record view: saves the cards that are in edit mode. Nothing by default.
    virtual void saveEditingCards() { }
};
