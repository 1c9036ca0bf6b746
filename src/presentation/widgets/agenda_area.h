#pragma once

#include <QPointer>
#include <QWidget>

class AgendaProviders;
class AgendaRdvsResponse;
class QVBoxLayout;
class RdvNotifier;
class ViewMode;

// The view of the permanent "agenda" tab. It follows the selected professional's appointments:
// the black loader while they load, the error text under the date bar (AgendaDayHeader, which
// keeps moving the agenda and asking again) when they failed, and with a reply the day view
// (mode "day") or the week and room view (any other mode). A view is made again only when
// the mode changes or after the loader or the error: a new reply updates the view shown in
// place, so its scroll position stays.
class AgendaArea : public QWidget
{
    Q_OBJECT
public:
    enum class Shows { loading, error, dayView, weekView };

    explicit AgendaArea(AgendaProviders* agenda, QWidget* parent = nullptr);

    Shows shows() const { return m_shows; }
    QWidget* currentContent() const { return m_content; }

private:
    void _rebuild();
    void _show(QWidget* content, Shows shows);
    // The error text under the date bar.
    QWidget* _buildErrorPage(const QString& error);
    // The day view with the current day template, the reply's default period type and no room.
    QWidget* _buildDayView(const AgendaRdvsResponse& reply);
    // The week and room view with the reply.
    QWidget* _buildWeekView(const AgendaRdvsResponse& reply);

    AgendaProviders* m_agenda;
    QPointer<RdvNotifier> m_rdvs;
    QPointer<ViewMode> m_mode;
    QVBoxLayout* m_layout;
    QWidget* m_content = nullptr;
    Shows m_shows = Shows::loading;
    // The mode the view shown was made for.
    QString m_shownMode;
};
