/*
 * An arrow button that steps the agenda when clicked and renames itself when the view mode
 * changes. The mouse and the keyboard both end in the `clicked` signal, which calls
 * `AgendaStep::step` with the direction fixed at construction.
 */
#include "presentation/widgets/agenda/agenda_step_button.h"

#include "data/providers/agenda_providers.h"
#include "data/providers/app_container.h"
#include "data/providers/view_mode.h"
#include "presentation/kit/app_icon.h"
#include "presentation/widgets/agenda/agenda_step.h"

#include <QKeyEvent>
#include <QStyle>

AgendaStepButton::AgendaStepButton(int direction, AppContainer* container, QWidget* parent)
    : QToolButton(parent)
    , m_direction(direction)
    , m_container(container)
{
    // The program's own chevrons: a style's standard icon would first look through the desktop's
    // icon themes on disk, on the way to the main window.
    setIcon(
        AppIcon::icon(direction < 0 ? AppIcon::Glyph::chevronLeft : AppIcon::Glyph::chevronRight,
            palette().color(QPalette::ButtonText)));
    setAutoRaise(true);
    setFocusPolicy(Qt::StrongFocus);
    connect(
        this, &QToolButton::clicked, this, [this] { AgendaStep::step(m_container, m_direction); });
    connect(container->agenda()->viewModeProvider(), &NotifierBase::changed, this,
        &AgendaStepButton::_name);
    // The signal reports only later changes, so the first name has to be set here.
    _name();
}

void AgendaStepButton::_name()
{
    // A step of more than one day means the week view; asking `daysPerStep` keeps the name in line
    // with what a click does.
    const bool week
        = AgendaStep::daysPerStep(m_container->agenda()->viewModeProvider()->state()) > 1;
    QString name;
    if (week)
        name = m_direction < 0 ? QStringLiteral("Semaine précédente")
                               : QStringLiteral("Semaine suivante");
    else
        name = m_direction < 0 ? QStringLiteral("Jour précédent") : QStringLiteral("Jour suivant");
    setToolTip(name);
    setAccessibleName(name);
}

void AgendaStepButton::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // The Enter key of the numeric pad carries `KeypadModifier`, which is masked out so that it
    // counts as unmodified. Enter with Ctrl, Shift or Alt goes on to the base class.
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        animateClick();
        return;
    }
    QToolButton::keyPressEvent(event);
}
