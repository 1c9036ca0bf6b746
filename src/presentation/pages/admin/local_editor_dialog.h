#pragma once

#include "data/models/local.h"
#include "data/models/type.h"
#include "presentation/widgets/admin_frame/admin_editor_dialog.h"

#include <QList>

#include <optional>

class ChoiceBox;
class ColorField;
class EditField;
class SwitchButton;

// "Nouveau Local" / "Modifier Local": type, name, capacity, alert threshold, note, colour and
// "Disponible pour RDV", saved to "location.local" for the site it was opened for. Capacity and
// threshold take digits only; an empty one is saved as 1 and 0.
class LocalEditorDialog : public AdminEditorDialog
{
    Q_OBJECT
public:
    LocalEditorDialog(AppContainer* container, std::optional<Local> room, int siteId,
        const QList<Type>& roomTypes, QWidget* parent = nullptr);

    ChoiceBox* typeBox() const { return m_type; }
    EditField* nameField() const { return m_name; }
    EditField* capacityField() const { return m_capacity; }
    EditField* alertField() const { return m_alert; }
    EditField* noteField() const { return m_note; }
    ColorField* colorField() const { return m_color; }
    SwitchButton* rdvSwitch() const { return m_rdv; }

protected:
    QCoro::Task<bool> save() override;

private:
    std::optional<Local> m_room;
    int m_siteId;
    std::optional<int> m_typeId;
    ChoiceBox* m_type;
    EditField* m_name;
    EditField* m_capacity;
    EditField* m_alert;
    EditField* m_note;
    ColorField* m_color;
    SwitchButton* m_rdv;
};
