#pragma once

#include "data/services/saved_row.h"

#include <QObject>
#include <QString>

#include <optional>

// A record that opens in a record tab: its kind as the entity reads name it ("person",
// "company", "product") and its id.
struct RecordRef
{
    QString kind;
    int id = 0;

    bool operator==(const RecordRef&) const = default;
};

// Where the views of a record learn that it was saved, whichever view saved it: the services
// tell every confirmed save, and this tells which record changed (its own row or one of its
// rows) or that the agenda changed. Views reload what they show of it.
class RecordChanges : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // The record that a saved row of `row.table` changes: its own row, or a row that names it
    // as its resource. None for the other tables (the activity log and the settings among them).
    static std::optional<RecordRef> recordOf(const SavedRow& row);
    // Whether the saved row is one of the agenda's (appointments, days, periods).
    static bool touchesAgenda(const SavedRow& row);
    // The entity class of a kind ("Contact", "Company", "Item"), as Entity::className names it.
    static QString classNameOf(const QString& kind);

public slots:
    // Tells the views of what `row` changes.
    void announce(const SavedRow& row);

signals:
    void recordChanged(const RecordRef& record);
    void agendaChanged();
};
