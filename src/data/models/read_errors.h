#pragma once

#include <stdexcept>
#include <string>

// A value of the wrong JSON type, or a required key that is absent or null: the whole read fails.
class JsonTypeError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A text that does not have the expected form (a date, a time of day, a colour).
class FormatError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};
