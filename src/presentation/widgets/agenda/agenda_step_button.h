#pragma once

#include <QToolButton>

class AppContainer;

// One of the two arrows that move the week and room views by what they show: back or forward
// a week in the week view ("Semaine précédente", "Semaine suivante"), a day in the room view
// ("Jour précédent", "Jour suivant"). A stop of Tab; Enter presses it as Space does.
class AgendaStepButton : public QToolButton
{
    Q_OBJECT
public:
    // `direction`: -1 back, 1 forward.
    AgendaStepButton(int direction, AppContainer* container, QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void _name();

    int m_direction;
    AppContainer* m_container;
};
