#pragma once

#include "data/providers/async_list_notifier.h"

#include <QList>
#include <QObject>
#include <QString>

#include <memory>

class BillEditorSource;
class ChoiceBox;
class EditField;
class Entity;
class QListWidget;
class QWidget;
class SearchField;
struct BillDraft;

// The other party of a bill in its editor: its kind ("Compagnie" or "Client"), a search that
// lists the companies or contacts matching more than two letters, and the name, phone, e-mail
// and address fields that a picked result fills (or that the user types): the address with the
// parts the party has (a company's street, postal code and city, a contact's street and city). The
// picker makes its fields under `fieldsParent`, in that order; the editor lays them out.
class BillPartyPicker : public QObject
{
    Q_OBJECT
public:
    BillPartyPicker(BillEditorSource* source, const BillDraft& initial, QWidget* fieldsParent,
        QObject* parent = nullptr);

    ChoiceBox* kindBox() const { return m_kind; }
    SearchField* searchField() const { return m_search; }
    // The results of the search; hidden while there are none.
    QListWidget* results() const { return m_results; }
    EditField* nameField() const { return m_name; }
    EditField* phoneField() const { return m_phone; }
    EditField* emailField() const { return m_email; }
    EditField* addressField() const { return m_address; }

    // Writes the other party's kind and fields into `draft`.
    void fillDraft(BillDraft& draft) const;

    // Lists the parties of the chosen kind that match `text`, once it has more than two letters.
    // The newest search wins: the answer of one overtaken by another is dropped.
    void search(const QString& text);
    // Copies listed party `index` into the fields.
    void select(int index);

signals:
    // The user changed the kind or a field, or picked a party.
    void edited();

private:
    void _show(QList<std::shared_ptr<Entity>> found);

    BillEditorSource* m_source;
    LatestLoadNotifier<QList<std::shared_ptr<Entity>>> m_searches;
    QList<std::shared_ptr<Entity>> m_found;
    ChoiceBox* m_kind;
    SearchField* m_search;
    QListWidget* m_results;
    EditField* m_name;
    EditField* m_phone;
    EditField* m_email;
    EditField* m_address;
};
