#pragma once

#include "data/models/contact.h"

#include <QList>
#include <QWidget>

#include <functional>

class QTableWidget;

// "Informations des contacts": one row per selected client with its name, date of birth,
// address, phone and e-mail, scrolling sideways. A name that may be edited is underlined in the
// primary colour, and a tap on it asks for its quick edit.
class ContactDetailsTable : public QWidget
{
    Q_OBJECT
public:
    explicit ContactDetailsTable(QWidget* parent = nullptr);

    // Shows `clients`; `editable` tells which of them may be edited.
    void setClients(
        const QList<Contact>& clients, const std::function<bool(const Contact&)>& editable);
    QTableWidget* table() const { return m_table; }

signals:
    void nameClicked(int row);

private:
    QTableWidget* m_table;
};
