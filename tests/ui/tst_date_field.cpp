/*
 * Drives DateField from three sides: the day its calendar would start on, the signals after a
 * calendar is answered, and the look of a clearable field as its date comes and goes. The first
 * two run from data tables, in which an invalid QDate stands for no date and orNone turns it into
 * an empty optional. To answer a calendar, answerCalendar sets up a reply first, and the click on
 * the field's button then opens the dialog that receives it.
 */
#include "modal_dialog.h"
#include "presentation/kit/date_field.h"
#include "test_registry.h"

#include <QCalendarWidget>
#include <QDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

// The one date field of the forms and dialogs: where its calendar opens, what a pick reports,
// and the clearable form.
class TestDateField : public QObject
{
    Q_OBJECT

private slots:
    void calendarOpensInsideTheRange_data();
    void calendarOpensInsideTheRange();
    void aPickReportsEveryChoiceAndOnlyRealChanges_data();
    void aPickReportsEveryChoiceAndOnlyRealChanges();
    void clearableFieldShowsItsMarkOrItsClearButton();
};

namespace {
// "birth" gives the birth-date form; any other kind gives the plain field with no date set.
DateField* dateFieldFor(const QString& kind, QWidget* parent)
{
    if (kind == QLatin1String("birth"))
        return DateField::forBirthDate(parent);
    return new DateField(QStringLiteral("Date"), FieldStyle::Form, parent);
}

// The data tables write "no date" as an invalid day.
std::optional<QDate> orNone(const QDate& day)
{
    return day.isValid() ? std::optional(day) : std::nullopt;
}

// Answers the calendar that the field opens: picks `day`, or closes it without a day.
void answerCalendar(std::optional<QDate> day)
{
    // Must be called before the click that opens the calendar. `day` is captured by value because
    // the reply can run after this function has returned.
    whenModalDialogOpens([day](QWidget* modal) {
        auto* dialog = qobject_cast<QDialog*>(modal);
        if (!dialog)
            return;
        if (!day) {
            dialog->reject();
            return;
        }
        // The day is selected before accept(), so that the field finds it when the dialog ends.
        dialog->findChild<QCalendarWidget*>()->setSelectedDate(*day);
        dialog->accept();
    });
}
} // namespace

void TestDateField::calendarOpensInsideTheRange_data()
{
    QTest::addColumn<QString>("kind"); // "plain" or "birth"
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QDate>("start");
    const QDate today = QDate::currentDate();
    QTest::newRow("no date: today") << "plain" << QDate() << today;
    QTest::newRow("a date in range") << "plain" << QDate(2030, 2, 3) << QDate(2030, 2, 3);
    // A plain field falls back to today for a day outside its range: 1999-12-31 is refused, while
    // 2100-01-01 is still accepted as a start.
    QTest::newRow("before the range: today") << "plain" << QDate(1999, 12, 31) << today;
    QTest::newRow("the last day") << "plain" << QDate(2100, 1, 1) << QDate(2100, 1, 1);
    QTest::newRow("birth, none: 1990") << "birth" << QDate() << QDate(1990, 1, 1);
    QTest::newRow("birth in 1900") << "birth" << QDate(1900, 1, 1) << QDate(1900, 1, 1);
    QTest::newRow("birth today") << "birth" << today << today;
    // A birth date may run from 1900-01-01 to today, both included. One day later the calendar
    // starts on 1990-01-01, as it does with no date.
    QTest::newRow("birth tomorrow: 1990") << "birth" << today.addDays(1) << QDate(1990, 1, 1);
}

void TestDateField::calendarOpensInsideTheRange()
{
    QFETCH(QString, kind);
    QFETCH(QDate, date);
    QFETCH(QDate, start);
    QWidget window;
    DateField* field = dateFieldFor(kind, &window);
    field->setDate(orNone(date));
    // pickerStart() gives the starting day without opening a calendar, so no dialog has to be
    // answered here.
    QCOMPARE(field->pickerStart(), start);
}

void TestDateField::aPickReportsEveryChoiceAndOnlyRealChanges_data()
{
    QTest::addColumn<QDate>("picked");
    QTest::addColumn<int>("chosen");
    QTest::addColumn<int>("changed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("another day") << QDate(2024, 6, 2) << 1 << 1 << "2024-06-02";
    // Picking the day already held counts as a choice but not as a change: chosen fires once,
    // dateChanged not at all.
    QTest::newRow("the same day") << QDate(2024, 6, 1) << 1 << 0 << "2024-06-01";
    QTest::newRow("closed") << QDate() << 0 << 0 << "2024-06-01";
}

void TestDateField::aPickReportsEveryChoiceAndOnlyRealChanges()
{
    QFETCH(QDate, picked);
    QFETCH(int, chosen);
    QFETCH(int, changed);
    QFETCH(QString, shown);
    QWidget window;
    auto* field = new DateField(QStringLiteral("Date"), QDate(2024, 6, 1), &window);
    window.show();
    QSignalSpy chosenSpy(field, &DateField::chosen);
    QSignalSpy changedSpy(field, &DateField::dateChanged);
    answerCalendar(orNone(picked));
    field->pickButton()->click();
    // Two of the rows end with the text they began with, so the text alone can't tell that the
    // calendar has been answered; the wait for the modal window to go comes first.
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QTRY_COMPARE(field->text(), shown);
    // Lets signals still in the event queue arrive, so that one too many would be counted.
    QCoreApplication::processEvents();
    QCOMPARE(chosenSpy.size(), chosen);
    QCOMPARE(changedSpy.size(), changed);
    QCOMPARE(field->pickButton()->text(), shown);
}

void TestDateField::clearableFieldShowsItsMarkOrItsClearButton()
{
    QWidget window;
    DateField* field = dateFieldFor(QStringLiteral("plain"), &window);
    field->setClearable(true);
    // isVisible() is false for every child of a hidden window, so the checks on the clear button
    // need the window shown.
    window.show();
    QSignalSpy chosen(field, &DateField::chosen);
    QCOMPARE(field->text(), QString());
    // The mark is a drawn icon, never a character that a font may lack.
    QCOMPARE(field->pickButton()->text(), QString());
    QVERIFY(!field->pickButton()->icon().isNull());
    QVERIFY(!field->clearButton()->isVisible());

    field->setDate(QDate(2024, 6, 1));
    // The button shows either the mark or the date: setting a day replaces the icon with text, and
    // clearing it empties the text again.
    QCOMPARE(field->pickButton()->text(), QStringLiteral("2024-06-01"));
    QVERIFY(field->pickButton()->icon().isNull());
    QVERIFY(field->clearButton()->isVisible());
    QVERIFY(!field->clearButton()->icon().isNull());

    field->clearButton()->click();
    QVERIFY(!field->date());
    QCOMPARE(field->text(), QString());
    QVERIFY(!field->clearButton()->isVisible());
    // Neither setDate() nor the clear button emits chosen, so a listener that must know of a
    // cleared date can't rely on that signal.
    QCOMPARE(chosen.size(), 0);
}

AUMIRA_TEST(TestDateField)
#include "tst_date_field.moc"
