#pragma once

#include <QString>

// The shortest decimal text that reads back to `value`, always with a point and a digit after it
// (12 -> "12.0", 0.1 -> "0.1"), in exponent form from ten to the 21st and below one millionth
// (1e+21, 1e-7). Not-a-number and the infinities are "NaN", "Infinity" and "-Infinity".
QString decimalText(double value);
