/*
 * Shows a contact's editable values, with two owners: the text fields hold what is typed, while
 * the choices live in the ContactFormState that the form is given. A choice is written to the
 * state first, whose changed signal brings the boxes in line, and only then does the form emit
 * edited(). Changes made to the state elsewhere reach the boxes by the same signal. The
 * constructor fills the choices but not the texts, so setTexts must be called to show a contact's
 * own.
 */
#include "presentation/widgets/record/contact_edit_form.h"

#include "data/providers/locale_notifier.h"
#include "presentation/kit/choice_box.h"
#include "presentation/kit/date_field.h"
#include "presentation/kit/edit_field.h"
#include "presentation/widgets/record/contact_choices.h"
#include "presentation/widgets/record/contact_form_state.h"
#include "presentation/widgets/record/site_room_choices.h"

#include <QGridLayout>

namespace {
// An invalid variant stands for no choice, which keeps it apart from a choice that is an empty
// text.
QVariant textVariant(const std::optional<QString>& text)
{
    return text ? QVariant(*text) : QVariant();
}
} // namespace

// _field runs here while members are still being set, which works because it uses only the QWidget
// base, already built, and no member of this class.
ContactEditForm::ContactEditForm(ContactFormState* state,
    const ReferenceDataNotifier* referenceData, const LocaleNotifier* locale, QWidget* parent)
    : QWidget(parent)
    , m_state(state)
    , m_referenceData(referenceData)
    , m_locale(locale)
    , m_chartno(_field(QStringLiteral("No Dossier")))
    , m_lastname(_field(QStringLiteral("Nom")))
    , m_firstname(_field(QStringLiteral("Prénom")))
    , m_phone(_field(QStringLiteral("Téléphone")))
    , m_email(_field(QStringLiteral("Courriel")))
    , m_street(_field(QStringLiteral("Rue")))
    , m_city(_field(QStringLiteral("Ville")))
    , m_postalCode(_field(QStringLiteral("Code Postal")))
    , m_province(_field(QStringLiteral("Province")))
    , m_country(_field(QStringLiteral("Pays")))
    , m_note(_field(QStringLiteral("Note")))
    , m_status(new ChoiceBox(QStringLiteral("Statut"), this))
    , m_sex(new ChoiceBox(QStringLiteral("Genre"), this))
    , m_birthDate(DateField::forBirthDate(this))
    , m_siteRoom(new SiteRoomChoices(state, referenceData, Qt::Horizontal, this))
{
    // Six columns: halves take three, thirds two.
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(12);
    grid->addWidget(m_chartno, 0, 0, 1, 3);
    grid->addWidget(m_status, 0, 3, 1, 3);
    grid->addWidget(m_lastname, 1, 0, 1, 3);
    grid->addWidget(m_firstname, 1, 3, 1, 3);
    grid->addWidget(m_sex, 2, 0, 1, 3);
    grid->addWidget(m_birthDate, 2, 3, 1, 3);
    grid->addWidget(m_phone, 3, 0, 1, 3);
    grid->addWidget(m_email, 3, 3, 1, 3);
    grid->addWidget(m_street, 4, 0, 1, 4);
    grid->addWidget(m_city, 4, 4, 1, 2);
    grid->addWidget(m_postalCode, 5, 0, 1, 2);
    grid->addWidget(m_province, 5, 2, 1, 2);
    grid->addWidget(m_country, 5, 4, 1, 2);
    grid->addWidget(m_siteRoom, 6, 0, 1, 6);
    grid->addWidget(m_note, 7, 0, 1, 6);
    // Equal stretch makes the spans true shares of the width: in the street row, 4 of 6 columns
    // are two thirds and 2 of 6 one third.
    for (int column = 0; column < 6; ++column)
        grid->setColumnStretch(column, 1);

    // The state is updated before edited() goes out, so whoever handles that signal already reads
    // the new choice from the state. The two boxes below keep the same order.
    connect(m_status, &ChoiceBox::chosen, this, [this](const QVariant& value) {
        m_state->setStatus(value.toString());
        emit edited();
    });
    connect(m_sex, &ChoiceBox::chosen, this, [this](const QVariant& value) {
        m_state->setSex(value.toString());
        emit edited();
    });
    connect(m_birthDate, &DateField::chosen, this, [this](const QDate& date) {
        m_state->setBirthDate(date);
        emit edited();
    });
    // The site and room boxes get the state directly, so only their signal needs passing on.
    connect(m_siteRoom, &SiteRoomChoices::edited, this, &ContactEditForm::edited);
    connect(m_state, &ContactFormState::changed, this, &ContactEditForm::_showSelections);
    refreshChoices();
}

EditField* ContactEditForm::_field(const QString& label)
{
    auto* field = new EditField(label, this);
    connect(field, &EditField::edited, this, &ContactEditForm::edited);
    return field;
}

ContactTexts ContactEditForm::texts() const
{
    // The values are matched by position and are all texts, so a swapped pair would still compile
    // and land in the wrong field. The order must stay that of the members of ContactTexts, as in
    // ContactTexts::of.
    return ContactTexts { m_chartno->text(), m_lastname->text(), m_firstname->text(),
        m_phone->text(), m_email->text(), m_street->text(), m_city->text(), m_postalCode->text(),
        m_province->text(), m_country->text(), m_note->text() };
}

void ContactEditForm::setTexts(const ContactTexts& texts)
{
    m_chartno->setText(texts.chartno);
    m_lastname->setText(texts.lastname);
    m_firstname->setText(texts.firstname);
    m_phone->setText(texts.phone);
    m_email->setText(texts.email);
    m_street->setText(texts.street);
    m_city->setText(texts.city);
    m_postalCode->setText(texts.postalCode);
    m_province->setText(texts.province);
    m_country->setText(texts.country);
    m_note->setText(texts.note);
}

void ContactEditForm::refreshChoices()
{
    // The selection comes from the state and not from the boxes, so a pending status outlasts a
    // time when the list is empty and is selected again once it is offered. Typed texts are not
    // touched.
    const ContactSelections& selections = m_state->selections();
    m_status->setItems(ContactChoices::statuses(m_referenceData, m_locale->languageCode()),
        textVariant(selections.status));
    m_sex->setItems(ContactChoices::sexes(), textVariant(selections.sex));
    m_siteRoom->refresh();
    m_birthDate->setDate(selections.birthDate);
}

EditField* ContactEditForm::field(const QString& label) const
{
    // The search also goes into nested children and returns the first field with exactly this
    // label, or null if there is none.
    for (EditField* field : findChildren<EditField*>()) {
        if (field->label() == label)
            return field;
    }
    return nullptr;
}

// Runs on every change of the state, even of the photo, and moves the selections without
// rebuilding the items. The site and room are not handled here.
void ContactEditForm::_showSelections()
{
    const ContactSelections& selections = m_state->selections();
    m_status->select(textVariant(selections.status));
    m_sex->select(textVariant(selections.sex));
    m_birthDate->setDate(selections.birthDate);
}
