#pragma once

#include <QVariant>

// Typed readers of one raw setting value: absent (an invalid QVariant), a text, a number or a
// boolean. Each gives the caller's default when the value cannot be read as asked; none fails.
class SettingsParser
{
public:
    SettingsParser() = delete;

    // A number gives its value; a text that reads as a real number gives that number.
    static double parseDouble(const QVariant& value, double defaultValue);
    // An integer gives itself; a text is read as a real number and truncated toward zero
    // ("400.0" -> 400, "7.9" -> 7). A real number that is not a text gives the default.
    static int parseInt(const QVariant& value, int defaultValue);
    // A boolean gives itself; a text is true exactly when its lower-case form is "true".
    static bool parseBool(const QVariant& value, bool defaultValue = false);
};
