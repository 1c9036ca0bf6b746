#pragma once

#include <QString>

// A real number as the settings store it and the log shows it: always with a decimal part
// ("400.0", "1200.5").
inline QString decimalText(double value)
{
    const QString text = QString::number(value, 'g', 15);
    if (text.contains(QLatin1Char('.')) || text.contains(QLatin1Char('e')))
        return text;
    return text + QStringLiteral(".0");
}
