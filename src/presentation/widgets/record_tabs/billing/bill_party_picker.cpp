/*
 * Keeps the other-party fields of a bill's editor, filled from a draft, by typing or from a
 * searched entity, and writes them back to a draft. Text typed in the search field runs search(),
 * whose answer _show() stores in m_found and lists row for row. A pick reaches select() as a row
 * index and is looked up in m_found, so the list and m_found must change together.
 */
#include "presentation/widgets/record_tabs/billing/bill_party_picker.h"

#include "data/models/company.h"
#include "data/models/contact.h"
#include "data/providers/bill_editor_source.h"
#include "data/services/app_logger.h"
#include "data/services/run_for.h"
#include "presentation/kit/choice_box.h"
#include "presentation/kit/edit_field.h"
#include "presentation/kit/picker_list_keys.h"
#include "presentation/kit/search_field.h"
#include "presentation/widgets/record_tabs/billing/bill_draft.h"

#include <QLineEdit>
#include <QListWidget>

namespace {
// The parts of an address that are there, in order, joined by ", ": a missing street or postal
// code leaves no empty place between two commas.
QString addressOf(const QList<std::optional<QString>>& parts)
{
    // A part holding only blanks counts as missing because it is trimmed before the test: "12 rue
    // A", "  " and "Laval" give "12 rue A, Laval".
    QStringList present;
    for (const std::optional<QString>& part : parts) {
        const QString text = part.value_or(QString()).trimmed();
        if (!text.isEmpty())
            present.append(text);
    }
    return present.join(QStringLiteral(", "));
}

QString contactAddress(const Contact& contact)
{
    return addressOf({ contact.street, contact.city });
}

QString companyAddress(const Company& company)
{
    return addressOf({ company.street, company.postalCode, company.city });
}
} // namespace

BillPartyPicker::BillPartyPicker(
    BillEditorSource* source, const BillDraft& initial, QWidget* fieldsParent, QObject* parent)
    : QObject(parent)
    , m_source(source)
{
    m_kind = new ChoiceBox(QStringLiteral("Type Ressource"), fieldsParent);
    // The first text of each pair is shown; the second is the value that fillDraft() stores and
    // search() compares.
    m_kind->setItems({ { QStringLiteral("Compagnie"), QStringLiteral("company") },
                         { QStringLiteral("Client"), QStringLiteral("person") } },
        initial.otherPartyKind);
    m_search = new SearchField(QStringLiteral("Rechercher une entité..."), fieldsParent);
    m_results = new QListWidget(fieldsParent);
    m_results->setMaximumHeight(200);
    m_results->hide();
    m_name = new EditField(QStringLiteral("Nom"), fieldsParent);
    m_name->setText(initial.customerName);
    m_phone = new EditField(QStringLiteral("Téléphone"), fieldsParent);
    m_phone->setText(initial.customerPhone);
    m_email = new EditField(QStringLiteral("Courriel"), fieldsParent);
    m_email->setText(initial.customerEmail);
    m_address = new EditField(QStringLiteral("Adresse"), fieldsParent);
    m_address->setText(initial.customerAddress);

    // Connected after the fields got their initial texts, so filling them from the draft cannot be
    // reported as an edit.
    for (EditField* field : { m_name, m_phone, m_email, m_address })
        connect(field, &EditField::edited, this, &BillPartyPicker::edited);
    connect(m_kind, &ChoiceBox::chosen, this, &BillPartyPicker::edited);
    connect(m_search->lineEdit(), &QLineEdit::textEdited, this, &BillPartyPicker::search);
    connect(PickerListKeys::attach(m_search->lineEdit(), m_results), &PickerListKeys::picked, this,
        &BillPartyPicker::select);
}

void BillPartyPicker::fillDraft(BillDraft& draft) const
{
    // The texts are taken as they stand, without trimming or checking, and the draft's other
    // members are left alone.
    draft.customerName = m_name->text();
    draft.customerPhone = m_phone->text();
    draft.customerEmail = m_email->text();
    draft.customerAddress = m_address->text();
    draft.otherPartyKind = m_kind->selectedValue().toString();
}

void BillPartyPicker::search(const QString& text)
{
    if (text.size() <= 2)
        return;
    // A value other than "company", an empty one included, searches for persons.
    const QString kind = m_kind->selectedValue().toString() == QLatin1String("company")
        ? QStringLiteral("company")
        : QStringLiteral("person");
    runFor(this, m_searches.latest(m_source->findParties(text, kind)),
        [this](std::optional<AsyncValue<QList<std::shared_ptr<Entity>>>> answer) {
            if (!answer)
                return;
            // A failed search is only logged; the results listed before it stay in place.
            if (answer->hasError())
                AppLogger::error(QStringLiteral("Recherche d'entité : ") + answer->error());
            else
                _show(answer->value());
        });
}

void BillPartyPicker::_show(QList<std::shared_ptr<Entity>> found)
{
    // Rows are added in the order of m_found, without skipping an entity, because select() uses
    // the row number as an index into it.
    m_found = std::move(found);
    m_results->clear();
    for (const auto& entity : std::as_const(m_found))
        m_results->addItem(entity->getFullname());
    m_results->setVisible(!m_found.isEmpty());
}

void BillPartyPicker::select(int index)
{
    if (index < 0 || index >= m_found.size())
        return;
    // This refers to an object owned through m_found, so the fields must be filled before m_found
    // is cleared below.
    const Entity& entity = *m_found.at(index);
    // The entity's own type decides which fields are read, not the kind box, which may have
    // changed since the search. A missing value empties its field, so that nothing of the previous
    // party stays behind.
    if (const auto* contact = dynamic_cast<const Contact*>(&entity)) {
        m_name->setText(contact->getFullname());
        m_phone->setText(contact->phone.value_or(QString()));
        m_email->setText(contact->email.value_or(QString()));
        m_address->setText(contactAddress(*contact));
    } else if (const auto* company = dynamic_cast<const Company*>(&entity)) {
        m_name->setText(company->name.value_or(QString()));
        m_phone->setText(company->phone.value_or(QString()));
        m_email->setText(company->email.value_or(QString()));
        m_address->setText(companyAddress(*company));
    }
    // Dropped before the list is emptied; otherwise a search still under way could fill and show
    // it again after the pick.
    m_searches.dropPendingLoad();
    m_found.clear();
    m_results->clear();
    m_results->hide();
    // Clearing by code does not emit QLineEdit::textEdited, so this starts no new search.
    m_search->lineEdit()->clear();
    // Emitted last, so that a listener calling fillDraft() reads the new party in full.
    emit edited();
}
