/*
 * Holds an optional day and shows it on the picker button, with the calendar and clear marks that
 * fit its state. Setters that change what is shown end in _render(), which derives the text, icon
 * and clear button afresh from the members. pick() awaits the calendar dialog, stores the answer
 * through setDate(), then emits chosen() and, for a different day, dateChanged().
 */
#include "presentation/kit/date_field.h"

#include "presentation/kit/app_icon.h"
#include "presentation/kit/date_picker_dialog.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>

DateField::DateField(const QString& label, FieldStyle style, QWidget* parent)
    : PickerField(label, style, parent)
    , m_alwaysMarked(style == FieldStyle::Dialog)
{
    _render();
}

DateField::DateField(const QString& label, const QDate& date, QWidget* parent)
    : DateField(label, FieldStyle::Dialog, parent)
{
    setDate(date);
}

DateField* DateField::forBirthDate(QWidget* parent)
{
    const QString label = QStringLiteral("Date de naissance");
    auto* field = new DateField(label, FieldStyle::Form, parent);
    // The invalid last day is kept as it is and turned into today by _lastDay() at each use, so a
    // form left open past midnight follows the new day.
    field->setRange(QDate(1900, 1, 1), QDate());
    field->setEmptyStart(QDate(1990, 1, 1));
    field->setPickerTitle(label);
    return field;
}

void DateField::setRange(const QDate& first, const QDate& last)
{
    m_first = first;
    m_last = last;
}

void DateField::setEmptyStart(const QDate& start)
{
    m_emptyStart = start;
}

void DateField::setPickerTitle(const QString& title)
{
    m_title = title;
}

void DateField::setClearable(bool clearable)
{
    // The clear button is created the first time it is needed and then kept; turning the option
    // off only hides it, so repeated calls add no second button.
    if (clearable && !m_clear) {
        m_clear = new QPushButton(this);
        m_clear->setIcon(
            AppIcon::icon(AppIcon::Glyph::close, palette().color(QPalette::ButtonText), 16));
        m_clear->setToolTip(QStringLiteral("Effacer"));
        m_clear->setFixedWidth(32);
        buttonRow()->addWidget(m_clear);
        connect(m_clear, &QPushButton::clicked, this, [this] { setDate(std::nullopt); });
    }
    m_clearable = clearable;
    _render();
}

void DateField::setDisplayFormat(const QString& format)
{
    m_displayFormat = format;
    _render();
}

void DateField::setDate(const std::optional<QDate>& date)
{
    m_date = date;
    _render();
}

QString DateField::text() const
{
    return m_date ? m_date->toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

QDate DateField::pickerStart() const
{
    // A stored day outside the range is still shown by the field but not used here: with the
    // default range, 1995-05-01 opens the calendar on the empty start, or on today when none is
    // set.
    if (m_date && *m_date >= m_first && *m_date <= _lastDay())
        return *m_date;
    return m_emptyStart.isValid() ? m_emptyStart : QDate::currentDate();
}

QDate DateField::_lastDay() const
{
    return m_last.isValid() ? m_last : QDate::currentDate();
}

void DateField::_render()
{
    // A clearable field shows the calendar mark while there is no day.
    const bool marked = m_alwaysMarked || (!m_date && m_clearable);
    button()->setIcon(marked ? AppIcon::icon(
                          AppIcon::Glyph::calendarMonth, palette().color(QPalette::ButtonText), 18)
                             : QIcon());
    showText(m_date ? m_date->toString(m_displayFormat) : QString());
    if (m_clear)
        m_clear->setVisible(m_clearable && m_date.has_value());
}

QCoro::Task<> DateField::pick()
{
    // The field may be destroyed while the calendar is open. This guard lives in the coroutine, so
    // it can be tested after the wait, when the members can no longer be relied on.
    const QPointer<DateField> self(this);
    const std::optional<QDate> date
        = co_await pickDate(this, m_first, _lastDay(), pickerStart(), m_title);
    if (!self || !date)
        co_return;
    // Compared before setDate() overwrites the old day; a field that had none counts as changed.
    const bool changed = self->m_date != *date;
    self->setDate(*date);
    emit self->chosen(*date);
    // Tested again because a slot on chosen() may have deleted the field.
    if (self && changed)
        emit self->dateChanged(*date);
}
