/*
 * Shows the editable fields of a company and turns them into the JSON keys of a save. Each text
 * field is registered under its JSON key, and textKeys drives both the filling in reset() and the
 * reading in editKeys(). The status is kept in m_selectedStatus rather than read from the
 * dropdown, so it survives when the reference data isn't loaded or doesn't list it. Call
 * refreshStatuses() again when the reference data or the language changes.
 */
#include "presentation/widgets/record/company_edit_form.h"

#include "data/models/company.h"
#include "data/providers/locale_notifier.h"
#include "data/providers/reference_data_notifier.h"
#include "presentation/kit/choice_box.h"
#include "presentation/kit/edit_field.h"

#include <QGridLayout>

#include <nlohmann/json.hpp>

namespace {
// The JSON keys of the six texts, in the order a save writes them (the status after the name).
const char* const textKeys[] = { "name", "phone", "email", "street", "city", "note" };
} // namespace

CompanyEditForm::CompanyEditForm(
    const ReferenceDataNotifier* referenceData, const LocaleNotifier* locale, QWidget* parent)
    : QWidget(parent)
    , m_referenceData(referenceData)
    , m_locale(locale)
    , m_status(new ChoiceBox(QStringLiteral("Statut"), this))
{
    // Thirty columns: fifths take six, thirds ten, halves fifteen.
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(12);
    grid->addWidget(_field("name", QStringLiteral("Nom de l'entreprise")), 0, 0, 1, 18);
    grid->addWidget(m_status, 0, 18, 1, 12);
    grid->addWidget(_field("phone", QStringLiteral("Téléphone")), 1, 0, 1, 15);
    grid->addWidget(_field("email", QStringLiteral("Courriel")), 1, 15, 1, 15);
    grid->addWidget(_field("street", QStringLiteral("Rue")), 2, 0, 1, 20);
    grid->addWidget(_field("city", QStringLiteral("Ville")), 2, 20, 1, 10);
    grid->addWidget(_field("note", QStringLiteral("Note")), 3, 0, 1, 30);
    // Equal stretches make the spans proportional: 18 and 12 columns share the first row as three
    // fifths and two fifths.
    for (int column = 0; column < 30; ++column)
        grid->setColumnStretch(column, 1);
    connect(m_status, &ChoiceBox::chosen, this, [this](const QVariant& value) {
        m_selectedStatus = value.toString();
        emit edited();
    });
    refreshStatuses();
}

EditField* CompanyEditForm::_field(const char* key, const QString& label)
{
    auto* field = new EditField(label, this);
    connect(field, &EditField::edited, this, &CompanyEditForm::edited);
    // The key must be spelled as in textKeys: reset() and editKeys() look each one up and use the
    // field without a null check.
    m_byKey.insert(QString::fromLatin1(key), field);
    return field;
}

void CompanyEditForm::reset(const Company& company)
{
    // Same order as textKeys, since both are read with one index. A new text needs an entry in
    // each, a field in the grid and a higher loop bound.
    const std::optional<QString>* values[] = { &company.name, &company.phone, &company.email,
        &company.street, &company.city, &company.note };
    for (int index = 0; index < 6; ++index)
        m_byKey.value(QString::fromLatin1(textKeys[index]))
            ->setText(values[index]->value_or(QString()));
    // Stored even when the dropdown has no such item, so saving without touching the status keeps
    // it.
    m_selectedStatus = company.status;
    m_status->select(m_selectedStatus ? QVariant(*m_selectedStatus) : QVariant());
}

void CompanyEditForm::refreshStatuses()
{
    QList<ChoiceBox::Item> items;
    const QString language = m_locale->languageCode();
    // The reference data may be null or not loaded yet; the list is then empty. The locale has no
    // such test and must not be null.
    if (m_referenceData && m_referenceData->state().bundle) {
        for (const Status& status : m_referenceData->state().bundle->lstStatus) {
            if (status.resource == QLatin1String("company") && status.isDeleted == 0)
                items.append({ status.getName(language), status.name.value_or(QString()) });
        }
    }
    // Selects the kept status again, as the items were replaced. With none kept, the box shows no
    // choice.
    m_status->setItems(items, m_selectedStatus ? QVariant(*m_selectedStatus) : QVariant());
}

Json CompanyEditForm::editKeys() const
{
    Json keys = Json::object();
    for (const char* key : textKeys) {
        keys[key] = m_byKey.value(QString::fromLatin1(key))->text().toStdString();
        // A company without a status gets an explicit null here, not a missing key. The texts
        // differ: a blank one is written as an empty string.
        if (QLatin1String(key) == QLatin1String("name"))
            keys["status"] = m_selectedStatus ? Json(m_selectedStatus->toStdString()) : Json();
    }
    return keys;
}

EditField* CompanyEditForm::field(const QString& label) const
{
    // Searches the six text fields only; the label of the status box gives nullptr.
    for (EditField* field : m_byKey) {
        if (field->label() == label)
            return field;
    }
    return nullptr;
}
