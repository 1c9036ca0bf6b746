#pragma once

#include "data/models/type_period.h"
#include "presentation/widgets/admin_frame/admin_editor_dialog.h"

#include <optional>

class ColorField;
class EditField;
class SwitchButton;

// "Nouveau Type de Période" / "Modifier Type de Période": name, note, colour and the switches
// "Interdire les RDV", "Période par défaut" and "Visible publiquement", saved to
// "agenda.type_periode". A successful save reloads the period types only.
class PeriodTypeEditorDialog : public AdminEditorDialog
{
    Q_OBJECT
public:
    PeriodTypeEditorDialog(
        AppContainer* container, std::optional<TypePeriod> type, QWidget* parent = nullptr);

    EditField* nameField() const { return m_name; }
    EditField* noteField() const { return m_note; }
    ColorField* colorField() const { return m_color; }
    SwitchButton* defaultSwitch() const { return m_default; }
    SwitchButton* publicSwitch() const { return m_public; }

protected:
    QCoro::Task<bool> save() override;

private:
    SwitchButton* _addSwitch(const QString& label, bool on);

    std::optional<TypePeriod> m_type;
    EditField* m_name;
    EditField* m_note;
    ColorField* m_color;
    SwitchButton* m_noRdv;
    SwitchButton* m_default;
    SwitchButton* m_public;
};
