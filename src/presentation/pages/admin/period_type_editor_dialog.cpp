/*
 * Lets the user create or edit a period type and saves it. The constructor fills three fields and
 * three switches from the type, or from defaults when there is none. On save they are copied into
 * a PeriodTypeFields value, turned into a JSON map and handed to AdminSave::save with a builder
 * that adds the id. The holder of the period types is fetched before the wait and told to reload
 * after a successful write.
 */
#include "presentation/pages/admin/period_type_editor_dialog.h"

#include "config/themes/fixed_palette.h"
#include "data/platform/toast_host.h"
#include "data/providers/admin_agenda_rules.h"
#include "data/providers/admin_providers.h"
#include "data/providers/app_container.h"
#include "data/providers/signed_in_session.h"
#include "data/providers/work_entry.h"
#include "presentation/kit/edit_field.h"
#include "presentation/kit/switch_button.h"
#include "presentation/widgets/admin_frame/admin_save.h"
#include "presentation/widgets/admin_frame/color_field.h"
#include "presentation/widgets/shared/plain_text.h"
#include "utils/helper.h"

#include <nlohmann/json.hpp>

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

// The title tests the argument before it is moved; the members after m_type must read m_type,
// because the argument has been moved from by then. A new type starts with the colour #999999.
PeriodTypeEditorDialog::PeriodTypeEditorDialog(
    AppContainer* container, std::optional<TypePeriod> type, QWidget* parent)
    : AdminEditorDialog(container,
        type ? QStringLiteral("Modifier Type de Période")
             : QStringLiteral("Nouveau Type de Période"),
        450, 0, parent)
    , m_type(std::move(type))
    , m_name(new EditField(QStringLiteral("Nom de la période"), this))
    , m_note(new EditField(QStringLiteral("Note"), this))
    , m_color(new ColorField(
          QStringLiteral("Couleur"), m_type ? m_type->color : QStringLiteral("#999999"), this))
{
    m_name->setText(m_type ? m_type->name : QString());
    m_note->setText(m_type ? m_type->note : QString());
    fields()->addWidget(m_name);
    fields()->addWidget(m_note);
    fields()->addWidget(m_color);
    // The switches are made after the fields are laid out, so they come below them. A flag is on
    // only when it is stored as 1: a new type, or a missing flag, starts off.
    m_noRdv = _addSwitch(
        QStringLiteral("Interdire les RDV"), m_type && m_type->disableRdv.value_or(0) == 1);
    m_default = _addSwitch(
        QStringLiteral("Période par défaut"), m_type && m_type->isDefault.value_or(0) == 1);
    m_public = _addSwitch(
        QStringLiteral("Visible publiquement"), m_type && m_type->isPublic.value_or(0) == 1);
}

// The visible label is a separate widget, so the switch needs its own accessible name. The label
// takes the spare width, which keeps the switches at the right edge. The returned switch is what
// save() reads later.
SwitchButton* PeriodTypeEditorDialog::_addSwitch(const QString& label, bool on)
{
    auto* flag = new SwitchButton(FixedPalette::green(), this);
    flag->setChecked(on);
    flag->setAccessibleName(label);
    auto* row = new QHBoxLayout;
    row->addWidget(plainTextLabel(label, this), 1);
    row->addWidget(flag);
    fields()->addLayout(row);
    return flag;
}

QCoro::Task<bool> PeriodTypeEditorDialog::save()
{
    AdminAgendaRules::PeriodTypeFields typed;
    typed.name = m_name->text();
    typed.note = m_note->text();
    typed.color = m_color->text();
    typed.disableRdv = m_noRdv->isChecked();
    typed.isDefault = m_default->isChecked();
    typed.isPublic = m_public->isChecked();
    AppContainer* app = container();
    SignedInSession* session = app->signedInSession();
    // Passing m_type lets the rules tell an edit from a new type, which is passed as an empty
    // optional.
    Json map = AdminAgendaRules::periodTypeSaveMap(m_type, typed, session->clientId(),
        session->connectedUser().id.value_or(0), QDateTime::currentDateTime());
    AdminPeriodTypesHolder* periodTypes = app->administration()->adminPeriodTypesProvider();
    // Made before the await: a lambda made inside an awaited call is destroyed twice by the
    // compiler we build with.
    RowWrite::BuildRow build = [map = std::move(map)](std::optional<int> storedId) {
        return RowWrite::withId(map, storedId);
    };
    const WriteAction write = work()->write();
    const bool saved = co_await AdminSave::save(
        app, write, std::move(build), AdminTables::periodTypes, unsavedWork());
    // When the write fails, the list is not reloaded, no success message appears and the caller
    // gets false.
    if (saved) {
        periodTypes->invalidate();
        Helper::showToaster(ToasterColor::green, QStringLiteral("Type de période enregistré"));
    }
    co_return saved;
}
