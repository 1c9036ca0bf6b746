#pragma once

#include "data/models/contact_company.h"
#include "presentation/widgets/record/sub_record_dialog.h"
#include "presentation/widgets/record/sub_record_owner.h"
#include "presentation/widgets/record/type_choices.h"

class ChoiceBox;
class ChosenRecordLine;
class EditArea;
class EntityApiService;
class QLineEdit;
class ReferenceData;
class SearchField;
class SearchResultList;
class TypeAheadSearch;

// The editor of a contact's link to a company ("Ajouter Compagnie" / "Modifier Compagnie"):
// the company, found by a type-ahead search or kept; "Fonction / Poste" over the functions of
// the reference data; "Note". "Enregistrer" is refused, with an amber message, until a company
// is chosen.
class CompanyLinkDialog : public SubRecordDialog
{
    Q_OBJECT
public:
    // The functions offered are named in `language`.
    CompanyLinkDialog(const SubRecordOwner& owner, ContactCompany link, bool isNew,
        const std::optional<ReferenceData>& referenceData, const QString& language,
        EntityApiService* search, QWidget* parent);

    static ContactCompany newLink(const SubRecordOwner& owner);

    ContactCompany result() const;

    QLineEdit* searchField() const { return m_searchField; }
    TypeAheadSearch* search() const { return m_search; }
    SearchResultList* resultList() const { return m_results; }
    ChosenRecordLine* chosenLine() const { return m_chosenLine; }
    ChoiceBox* functionBox() const { return m_function; }
    EditArea* noteField() const { return m_note; }

protected:
    bool mayAccept() override;

private:
    struct ChosenCompany
    {
        std::optional<int> id;
        std::optional<QString> name;
        std::optional<QString> phone;
        std::optional<QString> email;
    };

    void _choose(const ChosenCompany& company);
    void _render();

    ContactCompany m_link;
    SubRecordOwner m_owner;
    QList<TypeChoices::Choice> m_functions;
    ChosenCompany m_chosen;
    std::optional<QString> m_chosenFunction;
    SearchField* m_searchBox;
    QLineEdit* m_searchField;
    TypeAheadSearch* m_search;
    SearchResultList* m_results;
    ChosenRecordLine* m_chosenLine;
    ChoiceBox* m_function;
    EditArea* m_note;
};
