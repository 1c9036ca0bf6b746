/*
 * Lets the user create or edit one type or status row and writes it to the table it was given. The
 * constructor fills the fields from the row, and a missing row means a new item. On save, the
 * typed texts become one JSON map, which AdminSave::save receives through a builder that puts in
 * the id. Everything needed after that wait is fetched beforehand, so the last steps use locals
 * and not the dialog's members.
 */
#include "presentation/pages/admin/named_item_editor_dialog.h"

#include "data/platform/toast_host.h"
#include "data/providers/admin_data_rules.h"
#include "data/providers/admin_providers.h"
#include "data/providers/app_container.h"
#include "data/providers/record_providers.h"
#include "data/providers/reference_data_notifier.h"
#include "data/providers/signed_in_session.h"
#include "data/providers/work_entry.h"
#include "presentation/kit/edit_field.h"
#include "presentation/widgets/admin_frame/admin_save.h"
#include "presentation/widgets/admin_frame/color_field.h"
#include "utils/helper.h"

#include <nlohmann/json.hpp>

#include <QLineEdit>
#include <QVBoxLayout>

// The title is computed from the row argument while it still holds its value, since the base is
// built before the row is moved into m_row. From then on the code reads the row through _row(), as
// the colour field does here. A new row, or one without a colour, starts at #FFFFFF.
NamedItemEditorDialog::NamedItemEditorDialog(AppContainer* container,
    std::optional<AdminDataRules::NamedRow> row, QString table, QWidget* parent)
    : AdminEditorDialog(
        container, titleFor(row ? &AdminDataRules::named(*row) : nullptr, table), 400, 0, parent)
    , m_row(std::move(row))
    , m_table(std::move(table))
    , m_nameFr(new EditField(QStringLiteral("Nom (Français)"), this))
    , m_nameEn(new EditField(QStringLiteral("Nom (Anglais)"), this))
    , m_nameEs(new EditField(QStringLiteral("Nom (Espagnol)"), this))
    , m_alias(new EditField(QStringLiteral("Alias (clé technique)"), this))
    , m_color(new ColorField(QStringLiteral("Couleur (Hex: #RRGGBB)"),
          _row() ? _row()->color.value_or(QStringLiteral("#FFFFFF")) : QStringLiteral("#FFFFFF"),
          this))
{
    if (const NamedReferenceItem* edited = _row()) {
        m_nameFr->setText(edited->nameFr.value_or(QString()));
        m_nameEn->setText(edited->nameEn.value_or(QString()));
        m_nameEs->setText(edited->nameEs.value_or(QString()));
        m_alias->setText(edited->alias.value_or(QString()));
    }
    // For a new item _row() is null, so aliasEditable decides on that null as well as on stored
    // rows.
    m_alias->lineEdit()->setEnabled(AdminDataRules::aliasEditable(_row()));
    for (QWidget* field : { static_cast<QWidget*>(m_nameFr), static_cast<QWidget*>(m_nameEn),
             static_cast<QWidget*>(m_nameEs), static_cast<QWidget*>(m_alias),
             static_cast<QWidget*>(m_color) })
        fields()->addWidget(field);
}

// The pointer leads into m_row, so it must not outlive the dialog. Null means a new item.
const NamedReferenceItem* NamedItemEditorDialog::_row() const
{
    return m_row ? &AdminDataRules::named(*m_row) : nullptr;
}

// Static and given its row as an argument because the constructor needs the title before any
// member exists.
QString NamedItemEditorDialog::titleFor(const NamedReferenceItem* row, const QString& table)
{
    const QString word = AdminDataRules::tableWord(table);
    if (!row)
        return QStringLiteral("Nouveau ") + word;
    return QStringLiteral("Modifier ") + word + QStringLiteral(" ")
        + (AdminDataRules::isDeletedReference(row->isDeleted) && row->isDeleted
                ? QStringLiteral("(Supprimé)")
                : QString());
}

QCoro::Task<bool> NamedItemEditorDialog::save()
{
    AdminDataRules::NamedFields typed { m_nameFr->text(), m_nameEn->text(), m_nameEs->text(),
        m_alias->text(), m_color->text() };
    AppContainer* app = container();
    SignedInSession* session = app->signedInSession();
    const QString resource = app->administration()->adminSelectedResourceProvider()->state();
    // A connected user without an id is recorded as 0.
    Json map = AdminDataRules::namedSaveMap(_row(), typed, resource, session->clientId(),
        session->connectedUser().id.value_or(0), QDateTime::currentDateTime());
    ReferenceDataNotifier* reference = app->records()->referenceDataNotifierProvider();
    const QString word = AdminDataRules::tableWord(m_table);
    // Made before the await: a lambda made inside an awaited call is destroyed twice by the
    // compiler we build with.
    RowWrite::BuildRow build = [map = std::move(map)](std::optional<int> storedId) {
        return RowWrite::withId(map, storedId);
    };
    const WriteAction write = work()->write();
    const bool saved
        = co_await AdminSave::save(app, write, std::move(build), m_table, unsavedWork());
    // A failed save leaves the reference data as it is and shows no message from here; the caller
    // gets false.
    if (saved) {
        reference->invalidate();
        Helper::showToaster(ToasterColor::green, word + QStringLiteral(" enregistré"));
    }
    co_return saved;
}
