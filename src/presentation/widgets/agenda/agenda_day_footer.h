#pragma once

#include "data/models/day_template.h"
#include "data/models/day_type.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class AppContainer;
class QComboBox;
class QLabel;

// The foot of every agenda view: the focused day's colour and working hours, and the list of day
// types through which the day is given another type (saved at once).
class AgendaDayFooter : public QWidget
{
    Q_OBJECT
public:
    // The text a day message field shows for a day, with the user's edits; none when no
    // field shows that day.
    using MessageSource = std::function<std::optional<QString>(const DayTemplate&)>;

    explicit AgendaDayFooter(AppContainer* container, QWidget* parent = nullptr);

    void setMessageSource(MessageSource source) { m_messageSource = std::move(source); }

    QLabel* hoursLabel() const { return m_hours; }
    QComboBox* dayTypes() const { return m_types; }
    // The template the footer shows.
    const DayTemplate& footerDay() const { return m_day; }
    // Gives the day the type at `index` of the list, as the user does.
    void chooseDayType(int index);

private:
    void buildFooterControls();
    void _refresh();

    AppContainer* m_container;
    QWidget* m_swatch = nullptr;
    QLabel* m_hours = nullptr;
    QComboBox* m_types = nullptr;
    QList<DayType> m_dayTypes;
    DayTemplate m_day;
    MessageSource m_messageSource;
};
