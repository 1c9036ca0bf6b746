#pragma once

#include "data/models/day_template.h"
#include "data/models/type_period.h"
#include "presentation/kit/elided_label.h"
#include "presentation/widgets/agenda/grid_focus_keeper.h"

#include <QList>
#include <QWidget>

class AgendaDayFooter;
class AppContainer;
class DayColumn;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QScrollArea;
class QToolButton;
class TabReadingOrder;
class TimePeriods;

// The day mode of the agenda: columns side by side, each a day of one professional, under a
// header that moves every column a day, chooses the selected professional, refreshes and adds a
// column; the first column's day message; and the day footer. The columns are those of the
// multi-day holder, their days fetched one request per column, except the days that the
// appointment reply already holds. A new reply updates the columns in place: the scroll
// position stays. Tab goes through the header, the day message, the columns, then the footer,
// also when the columns are made anew.
class AgendaDayView : public QWidget
{
    Q_OBJECT
public:
    enum class Shows { loading, error, columns };

    // `defaultTypePeriod` fills the slots outside the saved periods; the day template and the
    // room name of the agenda are not used by the columns.
    AgendaDayView(const DayTemplate& dayTemplate, TypePeriod defaultTypePeriod,
        const QString& roomName, AppContainer* container, QWidget* parent = nullptr);

    Shows shows() const { return m_shows; }
    QString errorText() const;
    QLabel* dateLabel() const { return m_date; }
    QComboBox* professionals() const { return m_professionals; }
    QPlainTextEdit* messageField() const { return m_message; }
    QLabel* messageLabel() const { return m_messageLabel; }
    const QList<DayColumn*>& columns() const { return m_columns; }
    TimePeriods* ruler() const { return m_ruler; }
    AgendaDayFooter* footer() const { return m_footer; }
    double columnWidth() const { return m_columnWidth; }
    QScrollArea* scrollArea() const { return m_scroll; }

    // The header's buttons, as the user presses them.
    void previousDay();
    void nextDay();
    void refresh();
    void addColumn();
    // Saves the first column's day with the field's message.
    void saveMessage();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* _buildHeader();
    QWidget* _buildMessage();
    double _computeColumnWidth() const;
    void _scheduleBuild();
    void _build();
    // Orders Tab within the columns: their headers, then the grids (one stop).
    void _orderTabChain();
    // The grids of the columns, from left to right.
    QList<RendezVousGrid*> _grids() const;
    void _refreshHeader();
    // Makes professional `index` of the header's list (or "Tous") the agenda's.
    void _chooseProfessional(int index);
    void _showMessage(const std::optional<DayTemplate>& first);
    // The draft key of the first day's message; its label, marked while the text is not saved.
    QString _messageKey() const;
    void _showMessageLabel();
    void _moveDay(int days);
    // The columns follow the appointment reply published now, if any.
    void _followReply();

    AppContainer* m_container;
    TypePeriod m_defaultTypePeriod;
    ElidedLabel* m_date = nullptr;
    QComboBox* m_professionals = nullptr;
    QWidget* m_messageBox = nullptr;
    QLabel* m_messageLabel = nullptr;
    QPlainTextEdit* m_message = nullptr;
    DayTemplate m_firstDay;
    // The message of the first day as the server holds it.
    QString m_storedMessage;
    QScrollArea* m_scroll = nullptr;
    QLabel* m_state = nullptr;
    AgendaDayFooter* m_footer = nullptr;
    TimePeriods* m_ruler = nullptr;
    QList<DayColumn*> m_columns;
    Shows m_shows = Shows::loading;
    double m_columnWidth = 0;
    bool m_buildQueued = false;
    GridFocusKeeper m_focusKeeper;
    TabReadingOrder* m_tabOrder;
};
