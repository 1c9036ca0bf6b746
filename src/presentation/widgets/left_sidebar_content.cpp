/*
 * Stacks the view selector, the month calendar and the reminders panel. The mode is kept by the
 * agenda's view mode provider, not here: a click runs _chooseMode, which writes the provider, and
 * the provider's changed signal runs _showMode, which colours the matching button. A mode set from
 * elsewhere is therefore shown in the same way. m_modeButtons has the order of the modes table,
 * and _showMode relies on that to pair them by index.
 */
#include "presentation/widgets/left_sidebar_content.h"

#include "config/themes/fixed_palette.h"
#include "data/models/user.h"
#include "data/providers/agenda_providers.h"
#include "data/providers/app_container.h"
#include "data/providers/settings_notifier2.h"
#include "data/providers/signed_in_session.h"
#include "data/providers/view_mode.h"
#include "data/services/app_logger.h"
#include "presentation/widgets/agenda/agenda_calendar.h"
#include "presentation/widgets/agenda/rdv_report_export.h"
#include "presentation/widgets/left_sidebar/reminders_widget.h"
#include "presentation/widgets/shared/horizontal_rule.h"
#include "presentation/widgets/shared/plain_text.h"
#include "utils/helper.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The labels of the view selector and the modes they choose, in their order.
const std::pair<const char*, const char*> modes[]
    = { { "Jour", "day" }, { "Semaine", "week" }, { "Salle", "room" } };

QFrame* sidebarDivider(QWidget* parent)
{
    QFrame* line = horizontalRule(parent);
    line->setEnabled(false);
    return line;
}
} // namespace

LeftSidebarContent::LeftSidebarContent(AppContainer* container, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
{
    setObjectName(QStringLiteral("LeftSidebarContent"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(_buildViewSelector());
    column->addWidget(sidebarDivider(this));
    QLabel* heading = plainTextLabel(QStringLiteral("Calendrier Mensuel"), this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    heading->setContentsMargins(8, 6, 8, 6);
    column->addWidget(heading);
    m_calendar = _buildMonthCalendar();
    column->addWidget(m_calendar);
    column->addWidget(sidebarDivider(this));
    m_reminders = new RemindersWidget(m_container, this);
    // The stretch factor gives the reminders the height that the selector and the calendar leave
    // over.
    column->addWidget(m_reminders, 1);
    connect(m_container->agenda()->viewModeProvider(), &NotifierBase::changed, this,
        &LeftSidebarContent::_showMode);
    // The signal tells later changes only, so the mode in force at the start is shown by this
    // call. The buttons must exist by then.
    _showMode();
}

QWidget* LeftSidebarContent::_buildMonthCalendar()
{
    auto* calendar = new AgendaCalendar(m_container->agenda(), this);
    auto* report = new RdvReportExport(m_container, calendar);
    connect(calendar, &AgendaCalendar::printRequested, report,
        &RdvReportExport::_showPrintExportDialog);
    return calendar;
}

QWidget* LeftSidebarContent::_buildViewSelector()
{
    auto* band = new QWidget(this);
    auto* row = new QHBoxLayout(band);
    row->setContentsMargins(4, 4, 4, 4);
    for (const auto& [label, mode] : modes) {
        auto* button = new QPushButton(QString::fromUtf8(label), band);
        button->setFlat(true);
        button->setCursor(Qt::PointingHandCursor);
        QFont bold = button->font();
        bold.setBold(true);
        button->setFont(bold);
        const QString chosen = QString::fromUtf8(mode);
        connect(button, &QPushButton::clicked, this, [this, chosen] { _chooseMode(chosen); });
        row->addWidget(button, 1);
        // Appended in table order, one button per entry; skipping or sorting entries here would
        // make _showMode colour the wrong button.
        m_modeButtons.append(button);
    }
    return band;
}

QPushButton* LeftSidebarContent::modeButton(const QString& label) const
{
    for (QPushButton* button : m_modeButtons) {
        // The label must match exactly: "Jour" finds its button, while "jour" or "day" gives null.
        if (button->text() == label)
            return button;
    }
    return nullptr;
}

void LeftSidebarContent::_chooseMode(const QString& mode)
{
    AgendaProviders* agenda = m_container->agenda();
    // The day is set before the mode, so whatever reacts to the new mode finds the focused day
    // already selected.
    agenda->selectedDateProvider()->setState(agenda->focusedDateProvider()->state());
    agenda->viewModeProvider()->setMode(mode);
    // Day and week keep the professional chosen before.
    if (mode != QLatin1String("room"))
        return;
    // Every professional's rooms: the agenda's choice becomes "Tous", shown as such by the
    // professional list and the month calendar.
    const User& everybody = m_container->signedInSession()->userTous();
    // The user and the professional's name are two separate states, so both are set to keep them
    // in agreement.
    m_container->userProvider()->setState(everybody);
    agenda->professionalNameProvider()->setState(everybody.key);
}

void LeftSidebarContent::_showMode()
{
    _logMode();
    const QString current = m_container->agenda()->viewModeProvider()->state();
    for (int i = 0; i < m_modeButtons.size(); ++i) {
        QPushButton* button = m_modeButtons.at(i);
        // Each button starts again from the sidebar's own palette, which takes the accent off the
        // one that had it. With "week" the button at index 1 gets the accent; a mode that is not
        // in the table leaves all of them plain.
        QPalette palette = this->palette();
        if (current == QLatin1String(modes[i].second))
            palette.setColor(QPalette::ButtonText, FixedPalette::deepPurpleAccent());
        button->setPalette(palette);
    }
}

void LeftSidebarContent::_logMode() const
{
    // Logs the stored setting beside the mode in force, as the two are kept apart and can differ;
    // an absent setting is logged as an empty text.
    AppLogger::info(QStringLiteral("Agenda mode in login in settings file: ")
        + m_container->appSettingsProvider()->getSetting<QString>(
            QStringLiteral("agenda.mode"), QString()));
    AppLogger::info(QStringLiteral("Agenda mode in login in viewModeProvider: ")
        + m_container->agenda()->viewModeProvider()->state());
}
