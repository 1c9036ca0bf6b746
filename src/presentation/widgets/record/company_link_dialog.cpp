/*
 * Edits a copy of a contact's link to a company and hands it back through result(). The company
 * lives in m_chosen: with one, the chosen line shows, and without one, the search box takes its
 * place; later changes go through _choose, which stores the company and redraws. Typed text feeds
 * the type-ahead search, its results become rows, and the index of a picked row leads back to the
 * entity. The function is tracked in m_chosenFunction as it is chosen, while the note is read from
 * its field only in result().
 */
#include "presentation/widgets/record/company_link_dialog.h"

#include "config/themes/fixed_palette.h"
#include "data/models/company.h"
#include "data/models/reference_data.h"
#include "data/platform/toast_host.h"
#include "presentation/kit/app_icon.h"
#include "presentation/kit/choice_box.h"
#include "presentation/kit/edit_area.h"
#include "presentation/kit/ink_keeper.h"
#include "presentation/kit/search_field.h"
#include "presentation/widgets/record/chosen_record_line.h"
#include "presentation/widgets/record/search_result_list.h"
#include "presentation/widgets/record/type_ahead_search.h"
#include "presentation/widgets/shared/plain_text.h"
#include "utils/helper.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
QLabel* smallLabel(const QString& text)
{
    QLabel* label = plainTextLabel(text);
    QFont font = label->font();
    font.setPointSize(8);
    label->setFont(font);
    InkKeeper::keepText(label, LookInk::dimmed(54));
    return label;
}
} // namespace

// The initialisers depend on the order in which the members are declared: m_chosen and
// m_chosenFunction read m_link after `link` has been moved into it, and m_searchField comes from
// m_searchBox before m_results takes it. m_search is set only in the body, so no initialiser may
// use it.
CompanyLinkDialog::CompanyLinkDialog(const SubRecordOwner& owner, ContactCompany link, bool isNew,
    const std::optional<ReferenceData>& referenceData, const QString& language,
    EntityApiService* search, QWidget* parent)
    : SubRecordDialog(
        isNew ? QStringLiteral("Ajouter Compagnie") : QStringLiteral("Modifier Compagnie"), parent)
    , m_link(std::move(link))
    , m_owner(owner)
    , m_functions(TypeChoices::functions(referenceData, language))
    , m_chosen { m_link.idCompany, m_link.companyName, m_link.phone, m_link.email }
    , m_chosenFunction(m_link.function)
    , m_searchBox(new SearchField(QStringLiteral("Rechercher une compagnie...")))
    , m_searchField(m_searchBox->lineEdit())
    , m_results(new SearchResultList(AppIcon::Symbol::business, m_searchField))
    , m_chosenLine(new ChosenRecordLine(
          AppIcon::symbol(AppIcon::Symbol::business, FixedPalette::deepPurpleAccent()),
          QStringLiteral("Changer de compagnie")))
    , m_function(new ChoiceBox(QStringLiteral("Fonction / Poste")))
    , m_note(new EditArea(QStringLiteral("Note")))
{
    m_search = new TypeAheadSearch(m_searchField, QStringLiteral("company"), search, this);
    connect(m_search, &TypeAheadSearch::searchingChanged, m_searchBox, &SearchField::setSearching);
    column()->addWidget(smallLabel(QStringLiteral("Compagnie")));
    column()->addWidget(m_chosenLine);
    column()->addWidget(m_searchBox);
    column()->addWidget(m_results);
    column()->addWidget(m_search->failureLabel());
    connect(m_search, &TypeAheadSearch::resultsChanged, this, [this] {
        // A pick comes back as a bare index, so each result gives exactly one row, in the same
        // order. An entity that is no company or has no name still gets a "Sans nom" row; skipping
        // it would shift the indexes after it.
        QList<SearchResultList::Row> rows;
        for (const auto& entity : m_search->results()) {
            const auto* company = dynamic_cast<const Company*>(entity.get());
            rows.append({ company && company->name ? *company->name : QStringLiteral("Sans nom"),
                QString() });
        }
        m_results->setRows(rows);
        applyLook();
    });
    connect(m_results, &SearchResultList::picked, this, [this](int index) {
        // value() gives a default element for an index outside the list, so a pick that matches no
        // result ends at the null check, as does an entity of another type.
        const auto* company = dynamic_cast<const Company*>(m_search->results().value(index).get());
        if (!company)
            return;
        // The four values go into the choice before clearResults empties the list that `company`
        // was taken from.
        _choose({ company->id, company->name, company->phone, company->email });
        m_search->clearResults();
    });
    connect(m_chosenLine, &ChosenRecordLine::cleared, this, [this] {
        // An empty choice brings the search box back; the old text and results go too, so that the
        // next search starts from nothing.
        _choose({});
        m_searchField->clear();
        m_search->clearResults();
    });

    QList<ChoiceBox::Item> items;
    for (const TypeChoices::Choice& choice : m_functions)
        items.append({ choice.label, choice.value });
    // A stored function that is not among the items stays in m_chosenFunction until the user
    // chooses another; result() deals with that case.
    m_function->setItems(items, m_chosenFunction ? QVariant(*m_chosenFunction) : QVariant());
    connect(m_function, &ChoiceBox::chosen, this,
        [this](const QVariant& value) { m_chosenFunction = value.toString(); });
    column()->addWidget(m_function);
    m_note->setText(m_link.note.value_or(QString()));
    column()->addWidget(m_note);
    _render();
    applyLook();
}

ContactCompany CompanyLinkDialog::newLink(const SubRecordOwner& owner)
{
    // The stamp prepares the row for the owner; the contact's id is set here, and the company
    // follows from result().
    ContactCompany link = NewRowStamp::forOwner(owner).newRow<ContactCompany>();
    link.idContact = owner.id;
    return link;
}

void CompanyLinkDialog::_choose(const ChosenCompany& company)
{
    m_chosen = company;
    _render();
}

void CompanyLinkDialog::_render()
{
    // An id of 0 counts as no company, just like a missing one.
    const bool chosen = m_chosen.id.value_or(0) != 0;
    m_chosenLine->setVisible(chosen);
    m_searchBox->setVisible(!chosen);
    if (chosen)
        m_results->hide();
    // A link with id 12 and no company name reads "Compagnie #12".
    m_chosenLine->setName(m_chosen.name.value_or(
        QStringLiteral("Compagnie #") + QString::number(m_chosen.id.value_or(0))));
}

bool CompanyLinkDialog::mayAccept()
{
    // The same test as in _render, so the dialog accepts only while a company is chosen; a missing
    // name does not matter.
    if (m_chosen.id.value_or(0) != 0)
        return true;
    Helper::showToaster(
        ToasterColor::orange, QStringLiteral("Veuillez sélectionner une compagnie"));
    return false;
}

ContactCompany CompanyLinkDialog::result() const
{
    // Starting from the link passed in keeps the values of the fields that this dialog does not
    // edit.
    ContactCompany link = m_link;
    link.idCompany = m_chosen.id;
    link.companyName = m_chosen.name;
    link.phone = m_chosen.phone;
    link.email = m_chosen.email;
    if (m_chosenFunction) {
        // The function and its type id are written together, and only when the chosen value is one
        // of those offered. If the link holds a function that the reference data no longer lists,
        // both keep the values from m_link.
        const auto match = std::find_if(
            m_functions.begin(), m_functions.end(), [this](const TypeChoices::Choice& choice) {
                return choice.value == *m_chosenFunction;
            });
        if (match != m_functions.end()) {
            link.function = m_chosenFunction;
            link.idType = match->id;
        }
    }
    link.contactName = m_owner.displayName;
    link.note = m_note->text();
    // Every save counts the owner's links less one, as stored rows have it.
    link.ordre = m_owner.companyLinkCount - 1;
    link.updateDate = QDateTime::currentDateTime();
    return link;
}
