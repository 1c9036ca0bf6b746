/*
 * Edits an existing day type, or a new one when none is given. The slot length lives in
 * m_periodTime and not in a field: the two counter buttons change it and _showPeriodTime()
 * displays it. save() first checks the hours and stops with a message if they are wrong. Otherwise
 * it builds a JSON map from the fields, awaits the write and, on success, invalidates both the
 * reference data and the day types.
 */
#include "presentation/pages/admin/day_type_editor_dialog.h"

#include "config/themes/fixed_palette.h"
#include "data/platform/toast_host.h"
#include "data/providers/admin_agenda_rules.h"
#include "data/providers/admin_providers.h"
#include "data/providers/app_container.h"
#include "data/providers/record_providers.h"
#include "data/providers/reference_data_notifier.h"
#include "data/providers/signed_in_session.h"
#include "data/providers/work_entry.h"
#include "presentation/kit/choice_box.h"
#include "presentation/kit/edit_field.h"
#include "presentation/kit/switch_button.h"
#include "presentation/widgets/admin_frame/admin_save.h"
#include "presentation/widgets/admin_frame/color_field.h"
#include "presentation/widgets/shared/plain_text.h"
#include "utils/helper.h"

#include <nlohmann/json.hpp>

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

// The title tests `type` in the base class's initialiser, before the move; everything later reads
// m_type, which must stay declared first. A new type starts with slots of 15 minutes, while an
// existing one without a slot length starts at 30, as its card shows.
DayTypeEditorDialog::DayTypeEditorDialog(AppContainer* container, std::optional<DayType> type,
    QList<User> professionals, QWidget* parent)
    : AdminEditorDialog(container,
        type ? QStringLiteral("Modifier Type de Journée")
             : QStringLiteral("Nouveau Type de Journée"),
        450, 0, parent)
    , m_type(std::move(type))
    , m_periodTime(m_type ? m_type->periodTime.value_or(30) : 15)
    , m_name(new EditField(QStringLiteral("Nom de la journée"), this))
    , m_professional(new ChoiceBox(QStringLiteral("Professionnel assigné"), this))
    , m_start(new EditField(QStringLiteral("Heure début (HH:mm)"), this))
    , m_end(new EditField(QStringLiteral("Heure fin (HH:mm)"), this))
    , m_note(new EditField(QStringLiteral("Note"), this))
    , m_color(new ColorField(
          QStringLiteral("Couleur"), m_type ? m_type->color : QStringLiteral("#999999"), this))
    , m_default(new SwitchButton(FixedPalette::green(), this))
{
    m_name->setText(m_type ? m_type->name : QString());
    m_start->setText(m_type ? m_type->key : QStringLiteral("08:00"));
    m_end->setText(m_type ? m_type->value : QStringLiteral("18:00"));
    m_note->setText(m_type ? m_type->note.value_or(QString()) : QString());
    QList<ChoiceBox::Item> items { { QStringLiteral("Tous"), 0 } };
    for (const User& user : professionals)
        items.append({ user.key, user.idContact.value_or(0) });
    // The value 0 selects "Tous", both for a new type and for one without a contact id.
    m_professional->setItems(items, m_type ? m_type->idContact.value_or(0) : 0);
    // m_type is tested first, since a new type has nothing to dereference; its switch starts off.
    m_default->setChecked(m_type && m_type->isDefault == 1);
    m_default->setAccessibleName(QStringLiteral("Utiliser par défaut"));

    fields()->addWidget(m_name);
    fields()->addWidget(m_professional);
    auto* hours = new QHBoxLayout;
    hours->addWidget(m_start);
    hours->addWidget(m_end);
    fields()->addLayout(hours);
    fields()->addWidget(_buildCounter());
    fields()->addWidget(m_note);
    fields()->addWidget(m_color);
    auto* flag = new QHBoxLayout;
    flag->addWidget(plainTextLabel(QStringLiteral("Utiliser par défaut"), this), 1);
    flag->addWidget(m_default);
    fields()->addLayout(flag);
}

// Creates m_minus, m_plus and m_periodLabel, which are null until then. The constructor calls it
// once, after m_periodTime has its starting value.
QWidget* DayTypeEditorDialog::_buildCounter()
{
    auto* box = new QWidget(this);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(plainTextLabel(QStringLiteral("Granularité (minutes)"), box));
    auto* row = new QHBoxLayout;
    m_minus = new QToolButton(box);
    m_minus->setText(QStringLiteral("−"));
    // The 5 in these names is plain text, whereas the step applied is
    // AdminAgendaRules::periodStep, so a change of the step must be made in both places.
    m_minus->setAccessibleName(QStringLiteral("Moins 5 minutes"));
    m_plus = new QToolButton(box);
    m_plus->setText(QStringLiteral("+"));
    m_plus->setAccessibleName(QStringLiteral("Plus 5 minutes"));
    m_periodLabel = plainTextLabel(QString(), box);
    row->addWidget(m_minus);
    row->addWidget(m_periodLabel);
    row->addWidget(m_plus);
    row->addStretch();
    column->addLayout(row);
    connect(m_minus, &QToolButton::clicked, this, [this] {
        // The same rule that disables the button is tested before subtracting, so the lower limit
        // holds in the handler itself too.
        if (AdminAgendaRules::canStepDown(m_periodTime))
            m_periodTime -= AdminAgendaRules::periodStep;
        _showPeriodTime();
    });
    // The refresh after adding also enables the minus button again once the value has left the
    // lower limit.
    connect(m_plus, &QToolButton::clicked, this, [this] {
        m_periodTime += AdminAgendaRules::periodStep;
        _showPeriodTime();
    });
    // Needed here because the label was created empty and the minus button may have to start
    // disabled.
    _showPeriodTime();
    return box;
}

// Must follow each change of m_periodTime, as the label and the minus button don't update by
// themselves. It needs the widgets made in _buildCounter().
void DayTypeEditorDialog::_showPeriodTime()
{
    m_periodLabel->setText(QString::number(m_periodTime) + QStringLiteral(" min"));
    m_minus->setEnabled(AdminAgendaRules::canStepDown(m_periodTime));
}

QCoro::Task<bool> DayTypeEditorDialog::save()
{
    // Checked before anything is built or written. Returning false reports that nothing was saved,
    // and the fields keep what was typed.
    if (const std::optional<QString> problem
        = AdminAgendaRules::dayHoursProblem(m_start->text(), m_end->text())) {
        Helper::showToaster(ToasterColor::orange, *problem);
        co_return false;
    }
    AdminAgendaRules::DayTypeFields typed;
    typed.name = m_name->text();
    // An empty selection converts to 0, which is the value of "Tous".
    typed.idContact = m_professional->selectedValue().toInt();
    typed.start = m_start->text();
    typed.end = m_end->text();
    // Taken from the member, as the label's text also carries the unit.
    typed.periodTime = m_periodTime;
    typed.note = m_note->text();
    typed.color = m_color->text();
    typed.isDefault = m_default->isChecked();
    AppContainer* app = container();
    SignedInSession* session = app->signedInSession();
    // The original type goes in along with the typed values. A signed-in user without an id is
    // passed as 0.
    Json map = AdminAgendaRules::dayTypeSaveMap(m_type, typed, session->clientId(),
        session->connectedUser().id.value_or(0), QDateTime::currentDateTime());
    // Both holders are fetched before the await, so the code after it works with local pointers
    // and not through the dialog.
    AdminDayTypesHolder* dayTypes = app->administration()->adminDayTypesProvider();
    ReferenceDataNotifier* reference = app->records()->referenceDataNotifierProvider();
    // Made before the await: a lambda made inside an awaited call is destroyed twice by the
    // compiler we build with.
    RowWrite::BuildRow build = [map = std::move(map)](std::optional<int> storedId) {
        // The captured map is constant inside the lambda, so building the row again would start
        // from the same values.
        return RowWrite::withId(map, storedId);
    };
    const WriteAction write = work()->write();
    const bool saved = co_await AdminSave::save(
        app, write, std::move(build), AdminTables::dayTypes, unsavedWork());
    // Only a successful write makes the loaded lists out of date. Day types have a holder of their
    // own besides the reference data, so both must be invalidated or one would go on serving the
    // old values.
    if (saved) {
        reference->invalidate();
        dayTypes->invalidate();
        Helper::showToaster(ToasterColor::green, QStringLiteral("Type de journée enregistré"));
    }
    co_return saved;
}
