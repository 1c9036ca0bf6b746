/*
 * Edits one site, new or existing, and saves it as a JSON map. The constructor fills the inputs
 * from the site or from defaults and registers each text field under its label, which is also the
 * key by which saving finds it again. The chosen type is tracked in m_typeId through a signal,
 * while the other inputs are read at the moment of saving. After a successful write the reference
 * data is invalidated and a green notice is shown.
 */
#include "presentation/pages/admin/site_editor_dialog.h"

#include "config/themes/fixed_palette.h"
#include "data/platform/toast_host.h"
#include "data/providers/admin_data_rules.h"
#include "data/providers/admin_providers.h"
#include "data/providers/app_container.h"
#include "data/providers/record_providers.h"
#include "data/providers/reference_data_notifier.h"
#include "data/providers/signed_in_session.h"
#include "data/providers/work_entry.h"
#include "presentation/kit/app_icon.h"
#include "presentation/kit/choice_box.h"
#include "presentation/kit/edit_field.h"
#include "presentation/kit/ink_keeper.h"
#include "presentation/kit/switch_button.h"
#include "presentation/widgets/admin_frame/admin_save.h"
#include "presentation/widgets/admin_frame/color_field.h"
#include "presentation/widgets/shared/plain_text.h"
#include "utils/helper.h"

#include <nlohmann/json.hpp>

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
QString siteEditorTitle(const std::optional<Site>& site)
{
    if (!site)
        return QStringLiteral("Nouveau Site");
    const bool deleted = site->isDeleted && *site->isDeleted != 0;
    return QStringLiteral("Modifier Site ") + (deleted ? QStringLiteral("(Supprimé)") : QString());
}
} // namespace

// The title is worked out before `site` is moved into m_site. The type and the colour are then
// read from m_site, so m_site has to stay declared ahead of m_typeId and m_color: members are
// initialised in the order of their declaration.
SiteEditorDialog::SiteEditorDialog(AppContainer* container, std::optional<Site> site,
    const QList<Site>& sites, const QList<Type>& siteTypes, QWidget* parent)
    : AdminEditorDialog(container, siteEditorTitle(site), 500, 0, parent)
    , m_site(std::move(site))
    , m_typeId(m_site ? m_site->idType : std::nullopt)
    , m_type(new ChoiceBox(QStringLiteral("Type"), this))
    , m_color(new ColorField(QStringLiteral("Couleur"),
          m_site ? m_site->color.value_or(QStringLiteral("#FFFFFF")) : QStringLiteral("#FFFFFF"),
          this))
    , m_rdv(new QCheckBox(QStringLiteral("Disponible pour RDV"), this))
    , m_default(new SwitchButton(FixedPalette::amber(), this))
{
    // Reads one text member of the site through a member pointer, and gives an empty text for a
    // new site.
    const auto text
        = [this](QString Site::*member) { return m_site ? (*m_site).*member : QString(); };
    auto* first = new QHBoxLayout;
    first->addWidget(_field(QStringLiteral("Nom du Site"),
                         m_site ? m_site->name.value_or(QString()) : QString()),
        2);
    QList<ChoiceBox::Item> types;
    for (const Type& type : siteTypes)
        types.append({ type.nameFr.value_or(QString()), type.id.value_or(0) });
    // An invalid QVariant stands for "no type yet". m_typeId changes only when a type is chosen,
    // so a stored type that is missing from `siteTypes` is still saved as it was unless the user
    // picks another.
    m_type->setItems(types, m_typeId ? QVariant(*m_typeId) : QVariant());
    connect(m_type, &ChoiceBox::chosen, this,
        [this](const QVariant& value) { m_typeId = value.toInt(); });
    first->addWidget(m_type, 1);
    fields()->addLayout(first);
    fields()->addWidget(_field(QStringLiteral("Rue"), text(&Site::street)));
    const auto pair = [this](QWidget* left, QWidget* right) {
        auto* row = new QHBoxLayout;
        row->addWidget(left);
        row->addWidget(right);
        fields()->addLayout(row);
    };
    pair(_field(QStringLiteral("Ville"), text(&Site::city)),
        _field(QStringLiteral("Prov/Etat"), text(&Site::province)));
    const QString country = text(&Site::country);
    // The default country applies to an existing site with an empty country as well as to a new
    // one, so saving such a site writes "Canada" unless the field is changed.
    pair(_field(QStringLiteral("Code Postal / Zip"), text(&Site::postalCode)),
        _field(QStringLiteral("Pays"), country.isEmpty() ? QStringLiteral("Canada") : country));
    pair(_field(QStringLiteral("Téléphone"), text(&Site::phone)),
        _field(QStringLiteral("Fax"), text(&Site::fax)));
    fields()->addWidget(m_color);
    // A new site starts as open to appointments and not as the default one.
    m_rdv->setChecked(!m_site || m_site->isRdv);
    m_default->setChecked(m_site && m_site->isDefault.value_or(0) == 1);
    // Disabling the switch leaves its checked state alone, and save() reads that state either way.
    m_default->setEnabled(AdminDataRules::defaultSwitchFree(sites, m_site));
    m_default->setAccessibleName(QStringLiteral("Par défaut"));
    auto* flags = new QHBoxLayout;
    flags->addWidget(m_rdv);
    flags->addStretch();
    // The star beside the switch: filled and amber while on, an outline while off.
    auto* star = new QLabel(this);
    const auto showStar = [this, star](bool on) {
        InkKeeper::keepGlyph(star, on ? AppIcon::Glyph::star : AppIcon::Glyph::starOutline,
            on ? LookInk::readableOf(FixedPalette::amber()) : LookInk::text(), 18);
    };
    // Called once by hand because the switch was set before the connection below existed, so no
    // signal has drawn the star yet.
    showStar(m_default->isChecked());
    connect(m_default, &QAbstractButton::toggled, star, showStar);
    flags->addWidget(star);
    flags->addWidget(plainTextLabel(QStringLiteral("Par défaut"), this));
    flags->addWidget(m_default);
    fields()->addLayout(flags);
}

// Creates and registers the field but does not lay it out; the caller places it.
EditField* SiteEditorDialog::_field(const QString& label, const QString& text)
{
    auto* field = new EditField(label, this);
    field->setText(text);
    m_fields.append(field);
    return field;
}

// Compares the whole label, accents included, and gives nullptr when no field carries it.
EditField* SiteEditorDialog::field(const QString& label) const
{
    for (EditField* field : m_fields) {
        if (field->label() == label)
            return field;
    }
    return nullptr;
}

QCoro::Task<bool> SiteEditorDialog::save()
{
    // The result of field() is used without a null check, so each label here must match the
    // constructor's letter for letter. A label changed there has to change here too.
    const auto typed
        = [this](const char* label) { return field(QString::fromUtf8(label))->text(); };
    AdminDataRules::SiteFields site;
    site.name = typed("Nom du Site");
    site.street = typed("Rue");
    site.city = typed("Ville");
    site.province = typed("Prov/Etat");
    site.postalCode = typed("Code Postal / Zip");
    site.country = typed("Pays");
    site.phone = typed("Téléphone");
    site.fax = typed("Fax");
    site.idType = m_typeId;
    site.isRdv = m_rdv->isChecked();
    site.isDefault = m_default->isChecked();
    site.color = m_color->text();
    AppContainer* app = container();
    SignedInSession* session = app->signedInSession();
    Json map = AdminDataRules::siteSaveMap(m_site, site, session->clientId(),
        session->connectedUser().id.value_or(0), QDateTime::currentDateTime());
    // Fetched before the await, so that the code after it works on local variables and reads no
    // member of the dialog.
    ReferenceDataNotifier* reference = app->records()->referenceDataNotifierProvider();
    // Made before the await: a lambda made inside an awaited call is destroyed twice by the
    // compiler we build with.
    RowWrite::BuildRow build = [map = std::move(map)](std::optional<int> storedId) {
        // The lambda is not mutable, so its map stays intact and each call starts from the same
        // values, whatever id it is given.
        return RowWrite::withId(map, storedId);
    };
    const WriteAction write = work()->write();
    const bool saved
        = co_await AdminSave::save(app, write, std::move(build), AdminTables::sites, unsavedWork());
    // When the write does not succeed, the reference data stays as it is and the caller receives
    // false.
    if (saved) {
        reference->invalidate();
        Helper::showToaster(ToasterColor::green, QStringLiteral("Site enregistré"));
    }
    co_return saved;
}
