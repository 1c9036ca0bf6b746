#pragma once

#include "presentation/kit/field_caption.h"
#include "presentation/kit/picker_field.h"

#include <QDate>

#include <optional>

class QPushButton;

// A date field: its label above the date written yyyy-MM-dd (empty when none). A tap opens a
// calendar limited to a range (1 January 2000 to 1 January 2100 unless setRange says otherwise)
// on the date shown, or on the empty start (today unless setEmptyStart says otherwise) when there
// is none or it lies outside the range. A picked date is shown and reported; closing the calendar
// changes nothing.
//
// In the dialogs' style the button carries a calendar icon. A clearable field shows a calendar
// mark while it has no date and, once it has one, a clear button at its end that removes it.
class DateField : public PickerField
{
    Q_OBJECT
public:
    explicit DateField(
        const QString& label, FieldStyle style = FieldStyle::Form, QWidget* parent = nullptr);
    // A field in the dialogs' style showing `date`.
    DateField(const QString& label, const QDate& date, QWidget* parent = nullptr);
    // The "Date de naissance" field: from 1 January 1900 to today, opening on 1 January 1990
    // when it has no date.
    static DateField* forBirthDate(QWidget* parent = nullptr);

    // The calendar's first and last days; an invalid last day stands for today, whenever the
    // calendar opens.
    void setRange(const QDate& first, const QDate& last);
    // The day the calendar opens on when the field has no date.
    void setEmptyStart(const QDate& start);
    // The calendar window's title; none by default.
    void setPickerTitle(const QString& title);
    void setClearable(bool clearable);
    // How the date is shown ("yyyy-MM-dd" unless set); text() keeps "yyyy-MM-dd".
    void setDisplayFormat(const QString& format);

    const std::optional<QDate>& date() const { return m_date; }
    // Shows `date`; setting it from code reports nothing.
    void setDate(const std::optional<QDate>& date);
    // The date written yyyy-MM-dd; empty when none.
    QString text() const;
    // The day the calendar opens on now.
    QDate pickerStart() const;
    QPushButton* pickButton() const { return button(); }
    QPushButton* clearButton() const { return m_clear; }

signals:
    // Every date the user picked, even the one shown already.
    void chosen(const QDate& date);
    // A picked date that differs from the one shown.
    void dateChanged(const QDate& date);

protected:
    QCoro::Task<> pick() override;

private:
    QDate _lastDay() const;
    void _render();

    std::optional<QDate> m_date;
    QDate m_first { 2000, 1, 1 };
    QDate m_last { 2100, 1, 1 };
    QDate m_emptyStart;
    QString m_title;
    QString m_displayFormat = QStringLiteral("yyyy-MM-dd");
    bool m_clearable = false;
    // The dialogs' style carries the calendar icon whether or not there is a day.
    bool m_alwaysMarked = false;
    QPushButton* m_clear = nullptr;
};
