/*
 * Works out bill numbers as text: the one that follows a given number, the value where counting
 * starts, and the SQL conditions for finding the latest bill or one that already has a number. The
 * functions keep no state.
 */
#include "presentation/widgets/record_tabs/billing/bill_numbering.h"

#include "data/models/bill.h"

#include <algorithm>

namespace {

bool billnoIsDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool billnoIsLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
        || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

// "0099" -> "0100", "999" -> "1000": the run keeps its length unless it must grow.
QString billnoCountUp(QString run)
{
    // Goes from the last digit leftwards: each 9 becomes 0 and carries, and the first other digit
    // goes up by one and ends the count.
    for (qsizetype i = run.size() - 1; i >= 0; --i) {
        if (run.at(i) != QLatin1Char('9')) {
            run[i] = QChar(run.at(i).unicode() + 1);
            return run;
        }
        run[i] = QLatin1Char('0');
    }
    return QLatin1Char('1') + run;
}

// The letter wraps around without a carry: "AZ" is followed by "AA".
QString billnoNextLetter(QChar last)
{
    if (last == QLatin1Char('Z'))
        return QStringLiteral("A");
    if (last == QLatin1Char('z'))
        return QStringLiteral("a");
    return QString(QChar(last.unicode() + 1));
}

} // namespace

QString BillNumbering::incrementBillNo(const QString& text, int width)
{
    QString next;
    if (text.isEmpty()) {
        next = QStringLiteral("1");
    } else if (billnoIsDigit(text.back())) {
        // Only the digits at the end count: "F-099" splits into "F-" and "099" and gives "F-100".
        qsizetype runStart = text.size();
        while (runStart > 0 && billnoIsDigit(text.at(runStart - 1)))
            --runStart;
        next = text.left(runStart) + billnoCountUp(text.mid(runStart));
    } else if (billnoIsLetter(text.back())) {
        next = text.chopped(1) + billnoNextLetter(text.back());
    } else {
        next = text;
    }
    // Pads on the left, so "12" with width 5 gives "00013"; a longer text is not cut.
    return next.rightJustified(width, QLatin1Char('0'));
}

QString BillNumbering::startValue(const QList<Bill>& bills)
{
    if (bills.isEmpty())
        return QStringLiteral("0");
    std::optional<qlonglong> highest;
    for (const Bill& bill : bills) {
        bool ok = false;
        qlonglong value = bill.billno.value_or(QStringLiteral("0")).toLongLong(&ok);
        // A number that is not a plain integer, such as "F-12", counts as 0.
        if (!ok)
            value = 0;
        highest = highest ? std::max(*highest, value) : value;
    }
    // Leading zeros are lost here: "0099" comes back as "99".
    return QString::number(*highest);
}

// Newest first by id, whatever the bill numbers are.
QString BillNumbering::latestBillCondition(int tenant)
{
    return QStringLiteral("id_client = ") + QString::number(tenant)
        + QStringLiteral(" AND is_deleted=0 ORDER BY id DESC");
}

QString BillNumbering::takenNumberCondition(
    int tenant, const QString& number, std::optional<int> exceptId)
{
    QString quoted = number;
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    QString condition = QStringLiteral("id_client = ") + QString::number(tenant)
        + QStringLiteral(" AND billno = '") + quoted
        + QStringLiteral("' AND is_deleted = 0 AND (is_quote = 1 OR id_company > 0)");
    // Leaves out the bill being saved, so its own number does not count as taken.
    if (exceptId)
        condition += QStringLiteral(" AND id <> ") + QString::number(*exceptId);
    return condition;
}
