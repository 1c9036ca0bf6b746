#pragma once

#include "data/models/day_type.h"
#include "data/models/user.h"
#include "presentation/widgets/admin_frame/admin_editor_dialog.h"

#include <QList>

#include <optional>

class ChoiceBox;
class ColorField;
class EditField;
class QLabel;
class QToolButton;
class SwitchButton;

// "Nouveau Type de Journée" / "Modifier Type de Journée": name, professional, hours, slot length,
// note, colour and the default flag, saved to "agenda.day". The hours must be "HH:mm" with the
// start before the end. A successful save reloads the day types and the reference data.
class DayTypeEditorDialog : public AdminEditorDialog
{
    Q_OBJECT
public:
    // `professionals`: the users offered after "Tous", in their order.
    DayTypeEditorDialog(AppContainer* container, std::optional<DayType> type,
        QList<User> professionals, QWidget* parent = nullptr);

    EditField* nameField() const { return m_name; }
    ChoiceBox* professionalBox() const { return m_professional; }
    EditField* startField() const { return m_start; }
    EditField* endField() const { return m_end; }
    EditField* noteField() const { return m_note; }
    ColorField* colorField() const { return m_color; }
    SwitchButton* defaultSwitch() const { return m_default; }
    QToolButton* minusButton() const { return m_minus; }
    QToolButton* plusButton() const { return m_plus; }
    int periodTime() const { return m_periodTime; }

protected:
    QCoro::Task<bool> save() override;

private:
    QWidget* _buildCounter();
    void _showPeriodTime();

    std::optional<DayType> m_type;
    int m_periodTime;
    EditField* m_name;
    ChoiceBox* m_professional;
    EditField* m_start;
    EditField* m_end;
    EditField* m_note;
    ColorField* m_color;
    SwitchButton* m_default;
    QToolButton* m_minus = nullptr;
    QToolButton* m_plus = nullptr;
    QLabel* m_periodLabel = nullptr;
};
