#pragma once

#include <string>

namespace testserver {

// A UTF-8 text folded for searching without regard to case or accents: ASCII letters in lower
// case, the accented Latin letters of Western European languages as their base letters ("É" and
// "é" as "e", "œ" as "oe"); other characters are kept as they are.
std::string foldText(const std::string& text);

} // namespace testserver
