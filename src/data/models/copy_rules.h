#pragma once

#include <optional>

// The rule of a copyWith argument that replaces its member only when a value is given: an absent
// argument keeps the member as it was.
template<typename T> void replaceWhenGiven(std::optional<T>& member, const std::optional<T>& given)
{
    if (given)
        member = given;
}
