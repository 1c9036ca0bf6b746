/*
 * Edits an existing room, or a new one for the given site. The constructor fills the fields from
 * the room or with starting values, and m_typeId follows the choice made in the type box. save()
 * passes the fields, the site and the original room on to be turned into a JSON map, awaits the
 * write and, on success, invalidates the reference data.
 */
#include "presentation/pages/admin/local_editor_dialog.h"

#include "config/themes/fixed_palette.h"
#include "data/platform/toast_host.h"
#include "data/providers/admin_data_rules.h"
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
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

// `room` is tested for the title before it is moved; the later initialisers read m_room, so it
// must stay declared before m_typeId and m_color. A new room has no type until one is chosen.
LocalEditorDialog::LocalEditorDialog(AppContainer* container, std::optional<Local> room, int siteId,
    const QList<Type>& roomTypes, QWidget* parent)
    : AdminEditorDialog(container,
        room ? QStringLiteral("Modifier Local") : QStringLiteral("Nouveau Local"), 450, 0, parent)
    , m_room(std::move(room))
    , m_siteId(siteId)
    , m_typeId(m_room ? m_room->idType : std::nullopt)
    , m_type(new ChoiceBox(QStringLiteral("Type de local"), this))
    , m_name(new EditField(QStringLiteral("Nom du Local / Salle"), this))
    , m_capacity(new EditField(QStringLiteral("Capacité max."), this))
    , m_alert(new EditField(QStringLiteral("Seuil Alerte"), this))
    , m_note(new EditField(QStringLiteral("Note / Description"), this))
    , m_color(new ColorField(QStringLiteral("Couleur"),
          m_room ? m_room->color.value_or(QStringLiteral("#00BCD4")) : QStringLiteral("#00BCD4"),
          this))
    , m_rdv(new SwitchButton(FixedPalette::green(), this))
{
    QList<ChoiceBox::Item> types;
    for (const Type& type : roomTypes)
        types.append({ type.nameFr.value_or(QString()), type.id.value_or(0) });
    // A room without a type passes an empty QVariant and not 0, so that "no type" isn't mistaken
    // for an id.
    m_type->setItems(types, m_typeId ? QVariant(*m_typeId) : QVariant());
    // Connected after the box is filled, so m_typeId keeps the stored type, even one that isn't
    // offered, until the user makes a choice.
    connect(m_type, &ChoiceBox::chosen, this,
        [this](const QVariant& value) { m_typeId = value.toInt(); });
    m_name->setText(m_room ? m_room->name.value_or(QString()) : QString());
    // The test is whether a capacity is stored, not its size: a stored 0 is shown as 0, and only a
    // new room or one without a capacity starts at 1. The alert threshold works the same way with
    // 0 as its start.
    m_capacity->setText(m_room && m_room->maxQuantity ? QString::number(*m_room->maxQuantity)
                                                      : QStringLiteral("1"));
    m_alert->setText(m_room && m_room->alertQuantity ? QString::number(*m_room->alertQuantity)
                                                     : QStringLiteral("0"));
    m_note->setText(m_room ? m_room->note : QString());
    // Nine digits at most keeps what is typed within a 32-bit int: 999999999 fits, while ten
    // digits could exceed 2147483647. The pattern also accepts an empty field, so save() can
    // receive empty text. Each validator belongs to its line edit and is destroyed with it.
    for (EditField* number : { m_capacity, m_alert }) {
        number->lineEdit()->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("[0-9]{0,9}")), number->lineEdit()));
        number->lineEdit()->setInputMethodHints(Qt::ImhDigitsOnly);
    }
    // A new room starts as open to appointments; an existing one only when its flag is exactly 1,
    // so a missing flag counts as off.
    m_rdv->setChecked(!m_room || m_room->isRdv.value_or(0) == 1);
    m_rdv->setAccessibleName(QStringLiteral("Disponible pour RDV"));
    fields()->addWidget(m_type);
    fields()->addWidget(m_name);
    auto* numbers = new QHBoxLayout;
    numbers->addWidget(m_capacity);
    numbers->addWidget(m_alert);
    fields()->addLayout(numbers);
    fields()->addWidget(m_note);
    fields()->addWidget(m_color);
    auto* flag = new QHBoxLayout;
    flag->addWidget(plainTextLabel(QStringLiteral("Disponible pour RDV"), this), 1);
    flag->addWidget(m_rdv);
    fields()->addLayout(flag);
}

// Reads the fields and the session before the await and uses only local variables after it, so
// finishing doesn't depend on the dialog's members.
QCoro::Task<bool> LocalEditorDialog::save()
{
    // Matched by position: the five texts from name to colour sit side by side, so a wrong order
    // would compile unnoticed. Capacity and threshold are handed over as typed, not as numbers.
    AdminDataRules::LocalFields room { m_typeId, m_name->text(), m_capacity->text(),
        m_alert->text(), m_note->text(), m_color->text(), m_rdv->isChecked() };
    AppContainer* app = container();
    SignedInSession* session = app->signedInSession();
    // The site comes from the constructor's argument, not from a field, so the user can't change
    // it in this dialog.
    Json map = AdminDataRules::localSaveMap(m_room, m_siteId, room, session->clientId(),
        session->connectedUser().id.value_or(0), QDateTime::currentDateTime());
    ReferenceDataNotifier* reference = app->records()->referenceDataNotifierProvider();
    // Made before the await: a lambda made inside an awaited call is destroyed twice by the
    // compiler we build with.
    RowWrite::BuildRow build = [map = std::move(map)](std::optional<int> storedId) {
        // The lambda can't alter its captured map, so each row it builds starts from the same
        // values.
        return RowWrite::withId(map, storedId);
    };
    const WriteAction write = work()->write();
    const bool saved
        = co_await AdminSave::save(app, write, std::move(build), AdminTables::rooms, unsavedWork());
    // Invalidated only after a successful write, when the loaded rooms no longer match the stored
    // ones. On failure the false is returned and no success message appears.
    if (saved) {
        reference->invalidate();
        Helper::showToaster(ToasterColor::green, QStringLiteral("Local enregistré"));
    }
    co_return saved;
}
