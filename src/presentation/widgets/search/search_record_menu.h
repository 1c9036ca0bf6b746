#pragma once

#include "data/models/entity.h"
#include "data/models/local.h"

#include <QList>
#include <QMenu>

#include <memory>

// The right-click menu of a search row: "Ouvrir", "Éditer", for a contact "Emplacement" with
// the rooms offered, and "Supprimer" (an active record) or "Activer". "Éditer" and
// "Supprimer"/"Activer" have no action in this panel and are shown disabled. The menu deletes
// itself once closed.
class SearchRecordMenu : public QMenu
{
    Q_OBJECT
public:
    // `rooms` are offered to a contact, in their order: the caller passes the active ones.
    SearchRecordMenu(
        std::shared_ptr<const Entity> record, const QList<Local>& rooms, QWidget* parent = nullptr);

    // The room sub-menu; null for a record that is not a contact.
    QMenu* roomMenu() const { return m_roomMenu; }

signals:
    void openChosen(std::shared_ptr<const Entity> record);
    void roomChosen(std::shared_ptr<const Entity> contact, const Local& room);

private:
    void _addRoomMenu(int currentRoom, const QList<Local>& rooms);

    std::shared_ptr<const Entity> m_record;
    QMenu* m_roomMenu = nullptr;
};
