/*
 * Formats a double by taking its shortest scientific form apart into digits and exponent, then
 * placing the point itself. Special values and zero return early, so the digit handling sees only
 * finite, non-zero numbers.
 */
#include "data/models/decimal_text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

QString decimalText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    // Negative zero equals zero, so only signbit tells them apart; the sign test further down
    // would miss it.
    if (value == 0)
        return std::signbit(value) ? QStringLiteral("-0.0") : QStringLiteral("0.0");

    // The shortest digits that read back, as d.ddde±x.
    char buffer[64];
    // The sign is left out here and put back when the text is built.
    const auto result = std::to_chars(
        buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific);
    const std::string scientific(buffer, result.ptr);
    const std::size_t e = scientific.find('e');
    std::string digits = scientific.substr(0, e);
    if (digits.size() > 1)
        digits.erase(1, 1);
    const int exponent = std::atoi(scientific.c_str() + e + 1);
    // How many digits stand before the point; zero or less means that zeros follow it. 1250 has
    // digits "125" and exponent 3, so 4.
    const int pointAt = exponent + 1;
    const int count = static_cast<int>(digits.size());

    std::string text = value < 0 ? "-" : "";
    // 1.5e-7 has exponent -7 and becomes "1.5e-7"; 0.000001 has -6 and stays plain. Going through
    // an int drops the padding zero of "e-07".
    if (exponent >= 21 || exponent < -6) {
        text += digits.front();
        if (count > 1)
            text.append(".").append(digits, 1);
        text.append(exponent >= 0 ? "e+" : "e-").append(std::to_string(std::abs(exponent)));
    } else if (pointAt >= count) {
        // 1250: "125", one zero, then ".0".
        text.append(digits).append(pointAt - count, '0').append(".0");
    } else if (pointAt > 0) {
        // 12.5: the point goes after two of the digits "125".
        text.append(digits, 0, pointAt).append(".").append(digits, pointAt);
    } else {
        // 0.00125: pointAt is -2, so two zeros precede "125".
        text.append("0.").append(-pointAt, '0').append(digits);
    }
    return QString::fromStdString(text);
}
