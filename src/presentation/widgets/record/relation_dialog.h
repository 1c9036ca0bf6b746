#pragma once

#include "data/models/contact.h"
#include "data/models/relation.h"
#include "presentation/widgets/record/sub_record_dialog.h"
#include "presentation/widgets/record/sub_record_owner.h"

class ChosenRecordLine;
class EditField;
class EntityApiService;
class QCheckBox;
class QLineEdit;
class SearchField;
class SearchResultList;
class TypeAheadSearch;

// The editor of a relation between the owner and another contact ("Ajouter Relation" /
// "Modifier Relation"): the other contact, found by a type-ahead search or kept; the kind of
// relation, phone, e-mail, note, and the consent to share information. Only the other side of
// the relation is written; a kept contact keeps its id and stored name exactly. "Enregistrer" is
// refused, with an amber message, until a contact is chosen.
class RelationDialog : public SubRecordDialog
{
    Q_OBJECT
public:
    RelationDialog(const SubRecordOwner& owner, Relation relation, bool isNew,
        EntityApiService* search, QWidget* parent);

    static Relation newRelation(const SubRecordOwner& owner);

    Relation result() const;

    QLineEdit* searchField() const { return m_searchField; }
    TypeAheadSearch* search() const { return m_search; }
    SearchResultList* resultList() const { return m_results; }
    ChosenRecordLine* chosenLine() const { return m_chosenLine; }
    EditField* field(const QString& label) const;
    QCheckBox* authorisedBox() const { return m_authorised; }

protected:
    bool mayAccept() override;

private:
    bool _isSideB() const;
    void _render();

    Relation m_relation;
    SubRecordOwner m_owner;
    std::optional<Contact> m_chosen;
    // The chosen contact is the one the relation already had.
    bool m_keptOriginal = false;
    SearchField* m_searchBox;
    QLineEdit* m_searchField;
    TypeAheadSearch* m_search;
    SearchResultList* m_results;
    ChosenRecordLine* m_chosenLine;
    QList<EditField*> m_fields;
    QCheckBox* m_authorised;
};
