#pragma once

#include <QString>
#include <QWidget>

#include <memory>
#include <utility>

class Entity;

// One sub-tab view of a record view (general, forms, notes, documents, bills, history). It is
// created with the record view and kept, with its own state, while the record's tab is open; a
// record that replaces the tab's record reaches it through setRecord.
class RecordSubTab : public QWidget
{
    Q_OBJECT
public:
    // `pageStorageKey` names what the sub-tab keeps of its page for the record's tab; the general
    // tab keeps nothing and has none.
    RecordSubTab(
        std::shared_ptr<const Entity> record, QString pageStorageKey, QWidget* parent = nullptr);

    // The record the sub-tab shows.
    const std::shared_ptr<const Entity>& record() const { return m_record; }
    const QString& pageStorageKey() const { return m_pageStorageKey; }

    // The tab's record was replaced (read again, saved): the sub-tab shows `record` from now on.
    // None, or the record already shown, changes nothing.
    void setRecord(std::shared_ptr<const Entity> record);

    // Control+S in the record view while this sub-tab is shown, wherever the focus is in the
    // view: saves the sub-tab's work (the page of the forms tab). Nothing by default.
    virtual void saveShown() { }

protected:
    // After setRecord has replaced the record. Nothing by default.
    virtual void recordReplaced() { }

private:
    std::shared_ptr<const Entity> m_record;
    QString m_pageStorageKey;
};

// The first sub-tab ("GÉNÉRALE") of a record view.
class RecordGeneralTab : public RecordSubTab
{
    Q_OBJECT
public:
    explicit RecordGeneralTab(std::shared_ptr<const Entity> record, QWidget* parent = nullptr)
        : RecordSubTab(std::move(record), QString(), parent)
    { }

    // Control+S in the record view: saves the cards that are in edit mode. Nothing by default.
    virtual void saveEditingCards() { }
};
