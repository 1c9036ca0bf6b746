/*
 * Converts dates and times between Qt values, texts and minute counts. The printing side shows
 * instants in local time, except for the ISO form, which keeps UTC and marks it. The reading side
 * matches a pattern, then builds the value through shared helpers that carry out-of-range parts
 * over instead of rejecting them. Failure is reported in different ways: some readers return no
 * value, some throw FormatError, and timeToMinutes answers 0, so a caller has to know which one it
 * uses.
 */
#include "data/models/pure_helper.h"

#include "data/models/read_errors.h"

#include <QRegularExpression>
#include <QStringList>
#include <QTimeZone>

#include <limits>

#include <nlohmann/json.hpp>

namespace {
constexpr qint64 msPerDay = 24LL * 60 * 60 * 1000;

QString twoDigits(int value)
{
    return QString::number(value).rightJustified(2, QLatin1Char('0'));
}

QString yearText(int year, int minDigits)
{
    // The sign is added after padding, so year -44 with four digits gives "-0044" and not "0-44".
    const QString digits = QString::number(qAbs(year)).rightJustified(minDigits, QLatin1Char('0'));
    return year < 0 ? QLatin1Char('-') + digits : digits;
}

// A date that a writer without a zone prints: UTC-held instants are shown in local time.
QDateTime asLocal(const QDateTime& value)
{
    return value.timeSpec() == Qt::LocalTime ? value : value.toLocalTime();
}

// Builds the day (year, month, day) carrying out-of-range months and days over.
QDate carriedDate(qint64 year, qint64 month, qint64 day)
{
    // Starting on 1 January keeps addMonths from shortening a day, so months must be added before
    // days. 2023-14-01 becomes 2024-02-01, and 2023-02-30 becomes 2023-03-02. Qt has no year 0, so
    // that year gives an invalid date.
    return QDate(static_cast<int>(year), 1, 1)
        .addMonths(static_cast<int>(month - 1))
        .addDays(day - 1);
}

// A wall-clock time on `date`, carrying time beyond a day over to the next days.
QDateTime carriedDateTime(const QDate& date, qint64 msSinceMidnight, Qt::TimeSpec spec)
{
    // Division cuts toward zero, so a negative time leaves a negative rest that QTime cannot take.
    // For -3,600,000 ms the rest becomes 82,800,000 and the day count -1, which is 23:00 on the
    // previous day.
    qint64 days = msSinceMidnight / msPerDay;
    qint64 rest = msSinceMidnight % msPerDay;
    if (rest < 0) {
        rest += msPerDay;
        --days;
    }
    return QDateTime(
        date.addDays(days), QTime::fromMSecsSinceStartOfDay(static_cast<int>(rest)), spec);
}

// A piece of a time text read as a whole number within the range of an integer.
std::optional<int> intPiece(QStringView piece)
{
    bool ok = false;
    // Surrounding spaces are accepted; an empty piece, other characters or a number too large for
    // an int give no value.
    const int value = piece.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}
} // namespace

QString PureHelper::getStringFromDatetime(const std::optional<QDateTime>& value)
{
    if (!value || !value->isValid())
        return {};
    // The day is taken after the move to local time, because an instant late in the UTC day can
    // fall on another local date. The year is not padded here, unlike in the form with time.
    const QDate day = asLocal(*value).date();
    return yearText(day.year(), 1) + QLatin1Char('-') + twoDigits(day.month()) + QLatin1Char('-')
        + twoDigits(day.day());
}

QString PureHelper::getStringFromDatetimeWithtime(const std::optional<QDateTime>& value)
{
    if (!value || !value->isValid())
        return {};
    const QDateTime local = asLocal(*value);
    const QDate day = local.date();
    const QTime time = local.time();
    return yearText(day.year(), 4) + QLatin1Char('-') + twoDigits(day.month()) + QLatin1Char('-')
        + twoDigits(day.day()) + QLatin1Char(' ') + twoDigits(time.hour()) + QLatin1Char(':')
        + twoDigits(time.minute()) + QLatin1Char(':') + twoDigits(time.second());
}

QString PureHelper::toIso8601String(const QDateTime& value)
{
    // A local time is printed without a suffix, which parseIso8601 reads back as local. Values
    // held in another way are first converted to UTC, so that the "Z" is true of the digits before
    // it.
    const bool utc = value.timeSpec() != Qt::LocalTime;
    const QDateTime shown = utc ? value.toUTC() : value;
    const QDate day = shown.date();
    const QTime time = shown.time();
    QString text = yearText(day.year(), 4) + QLatin1Char('-') + twoDigits(day.month())
        + QLatin1Char('-') + twoDigits(day.day()) + QLatin1Char('T') + twoDigits(time.hour())
        + QLatin1Char(':') + twoDigits(time.minute()) + QLatin1Char(':') + twoDigits(time.second())
        + QLatin1Char('.') + QString::number(time.msec()).rightJustified(3, QLatin1Char('0'));
    if (utc)
        text += QLatin1Char('Z');
    return text;
}

QString PureHelper::now()
{
    return getStringFromDatetime(QDateTime::currentDateTime());
}

QString PureHelper::nowWithTime()
{
    return getStringFromDatetimeWithtime(QDateTime::currentDateTime());
}

QDateTime PureHelper::updateDate()
{
    // Rebuilding the time from hour, minute and second drops the milliseconds, so toIso8601String
    // prints this value with ".000".
    const QDateTime current = QDateTime::currentDateTime();
    return QDateTime(current.date(),
        QTime(current.time().hour(), current.time().minute(), current.time().second()));
}

std::optional<QDateTime> PureHelper::parseDate(const Json& value)
{
    if (!value.is_string())
        return std::nullopt;
    return parseDate(toQString(value.get<std::string>()));
}

std::optional<QDateTime> PureHelper::parseDate(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    return parseIso8601(dot < 0 ? text : text.left(dot));
}

std::optional<QDateTime> PureHelper::parseIso8601(const QString& text)
{
    // Groups 1 to 3 are the date, 4 to 6 the time, 7 the fraction, 8 the whole zone, and 9 to 11
    // the sign, hours and minutes of its offset. Adding a group shifts the numbers used below.
    // Groups that did not take part are captured as empty and convert to 0, so a date alone means
    // midnight.
    static const QRegularExpression iso(
        QStringLiteral(R"(^([+-]?\d{4,6})-?(\d\d)-?(\d\d))"
                       R"((?:[ T](\d\d)(?::?(\d\d)(?::?(\d\d)(?:[.,](\d+))?)?)?)"
                       R"(( ?[zZ]| ?([-+])(\d\d)(?::?(\d\d))?)?)?$)"));
    const QRegularExpressionMatch m = iso.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QDate day = carriedDate(
        m.captured(1).toLongLong(), m.captured(2).toLongLong(), m.captured(3).toLongLong());
    if (!day.isValid())
        return std::nullopt;
    // The fraction is brought to exactly three digits to count as milliseconds: "5" becomes "500"
    // and "123456" becomes "123".
    const QString fraction = m.captured(7).left(3).leftJustified(3, QLatin1Char('0'));
    const qint64 ms = ((m.captured(4).toLongLong() * 60 + m.captured(5).toLongLong()) * 60
                          + m.captured(6).toLongLong())
            * 1000
        + fraction.toLongLong();
    // Without a zone the digits are wall-clock time. A "Z" fills group 8 but not group 9, so it
    // goes on with an offset of 0.
    if (m.captured(8).isEmpty())
        return carriedDateTime(day, ms, Qt::LocalTime);
    qint64 offsetMinutes = 0;
    if (!m.captured(9).isEmpty()) {
        offsetMinutes = m.captured(10).toLongLong() * 60 + m.captured(11).toLongLong();
        if (m.captured(9) == QLatin1String("-"))
            offsetMinutes = -offsetMinutes;
    }
    // The offset is subtracted to reach UTC and may cross midnight: 2024-03-01T00:30+02:00 gives
    // -5,400,000 ms, which carriedDateTime turns into 22:30 on 29 February.
    return carriedDateTime(day, ms - offsetMinutes * 60 * 1000, Qt::UTC);
}

QDateTime PureHelper::getDatetimeFromStringWithoutTime(const QString& text)
{
    // The pattern is tied to the start only, so a time or other text after the day is ignored.
    static const QRegularExpression pattern(QStringLiteral(R"(^(\d+)-(\d+)-(\d+))"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        throw FormatError("Trying to read yyyy-MM-dd from " + text.toStdString());
    const QDate day = carriedDate(
        m.captured(1).toLongLong(), m.captured(2).toLongLong(), m.captured(3).toLongLong());
    return QDateTime(day, QTime(0, 0));
}

QDateTime PureHelper::getDatetimeFromStringWithTime(const QString& text)
{
    QString value = text;
    // Sixteen characters are the length of "2024-03-01 08:15", which lacks the seconds that the
    // pattern requires.
    if (value.size() == 16)
        value += QStringLiteral(":00");
    else if (value.size() > 20)
        value.truncate(20);
    static const QRegularExpression pattern(
        QStringLiteral(R"(^(\d+)-(\d+)-(\d+) (\d+):(\d+):(\d+))"));
    const QRegularExpressionMatch m = pattern.match(value);
    if (!m.hasMatch())
        throw FormatError("Trying to read yyyy-MM-dd HH:mm:ss from " + text.toStdString());
    const QDate day = carriedDate(
        m.captured(1).toLongLong(), m.captured(2).toLongLong(), m.captured(3).toLongLong());
    const qint64 seconds = (m.captured(4).toLongLong() * 60 + m.captured(5).toLongLong()) * 60
        + m.captured(6).toLongLong();
    // Times past the end of a day are carried over: 23:59:75 becomes 00:00:15 on the next day.
    return carriedDateTime(day, seconds * 1000, Qt::LocalTime);
}

QMap<QString, QString> PureHelper::calculateWeekRange(const QDate& date)
{
    // Qt numbers Monday 1 to Sunday 7, and the remainder turns Sunday into 0. A Wednesday
    // therefore goes back two days to Monday, while a Sunday moves on to the next day: 2024-03-03
    // gives 2024-03-04 to 2024-03-08, Monday to Friday.
    const int sundayIsZero = date.dayOfWeek() % 7;
    const QDate start = date.addDays(1 - sundayIsZero);
    const QDate end = start.addDays(4);
    return { { QStringLiteral("startDate"), getStringFromDatetime(QDateTime(start, QTime(0, 0))) },
        { QStringLiteral("endDate"), getStringFromDatetime(QDateTime(end, QTime(0, 0))) } };
}

int PureHelper::timeToMinutes(const QString& text)
{
    // Read in place: the agenda reads thousands of these for each layout.
    const QStringView whole(text);
    const qsizetype first = whole.indexOf(QLatin1Char(':'));
    if (first < 0)
        return 0;
    const qsizetype second = whole.indexOf(QLatin1Char(':'), first + 1);
    const qsizetype minutesEnd = second < 0 ? whole.size() : second;
    // An unreadable piece counts as 0 and seconds are left out, so "08:30:45" gives 510 and "8:xx"
    // gives 480. The sum is made in 64 bits so that the range check below sees the true total.
    const qint64 hours = intPiece(whole.first(first)).value_or(0);
    const qint64 minutes = intPiece(whole.sliced(first + 1, minutesEnd - first - 1)).value_or(0);
    // Hours beyond the range of an integer of minutes make the text unreadable, not a wrap.
    const qint64 total = hours * 60 + minutes;
    if (total < std::numeric_limits<int>::min() || total > std::numeric_limits<int>::max())
        return 0;
    return static_cast<int>(total);
}

QString PureHelper::minutesToTime(int minutes)
{
    // Hours are not wrapped at 24: 510 gives "08:30" and 1500 gives "25:00".
    const int hours = minutes / 60;
    const int rest = ((minutes % 60) + 60) % 60;
    return QString::number(hours).rightJustified(2, QLatin1Char('0')) + QLatin1Char(':')
        + QString::number(rest).rightJustified(2, QLatin1Char('0'));
}

std::chrono::minutes PureHelper::parseTime(const QString& text)
{
    const QStringList pieces = text.split(QLatin1Char(':'));
    QList<qint64> numbers;
    for (const QString& piece : pieces) {
        // Pieces beyond the integer range are unreadable: hours of them would overflow.
        const std::optional<int> number = intPiece(piece);
        if (!number)
            throw FormatError("Invalid time of day: " + text.toStdString());
        numbers.append(*number);
    }
    // Pieces after the minutes have to be numbers too, although they do not count in the result:
    // "08:30:15" gives 510 minutes. A lone "8" is refused here.
    if (numbers.size() < 2)
        throw FormatError("Invalid time of day: " + text.toStdString());
    return std::chrono::hours(numbers[0]) + std::chrono::minutes(numbers[1]);
}
