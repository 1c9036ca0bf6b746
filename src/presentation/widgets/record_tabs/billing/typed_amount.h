#pragma once

#include <QString>

#include <optional>

// The numbers typed in a bill line, with "," read as the decimal point ("12,50" is 12.50).
namespace TypedAmount {

// A finite decimal number; none for a text that is not one.
std::optional<double> price(const QString& text);
// A whole number ("3", "3,0"); none for a fraction or a text that is not a number.
std::optional<int> quantity(const QString& text);

} // namespace TypedAmount
