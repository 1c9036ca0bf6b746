#pragma once

#include "data/models/site.h"
#include "data/models/type.h"
#include "presentation/widgets/admin_frame/admin_editor_dialog.h"

#include <QList>

#include <optional>

class ChoiceBox;
class ColorField;
class EditField;
class QCheckBox;
class SwitchButton;

// "Nouveau Site" / "Modifier Site (Supprimé)": name, type, address, telephone, fax, colour,
// "Disponible pour RDV" and "Par défaut", saved to "location.site". "Par défaut" is disabled
// while another site is the default one and this one is not.
class SiteEditorDialog : public AdminEditorDialog
{
    Q_OBJECT
public:
    // `sites`: every site of the reference data; `siteTypes`: the types offered.
    SiteEditorDialog(AppContainer* container, std::optional<Site> site, const QList<Site>& sites,
        const QList<Type>& siteTypes, QWidget* parent = nullptr);

    EditField* field(const QString& label) const;
    ChoiceBox* typeBox() const { return m_type; }
    ColorField* colorField() const { return m_color; }
    QCheckBox* rdvBox() const { return m_rdv; }
    SwitchButton* defaultSwitch() const { return m_default; }

protected:
    QCoro::Task<bool> save() override;

private:
    EditField* _field(const QString& label, const QString& text);

    std::optional<Site> m_site;
    std::optional<int> m_typeId;
    QList<EditField*> m_fields;
    ChoiceBox* m_type;
    ColorField* m_color;
    QCheckBox* m_rdv;
    SwitchButton* m_default;
};
