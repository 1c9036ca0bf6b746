#pragma once

#include "data/models/json.h"

#include <QtGlobal>

#include <optional>

// How a server reply of rows that was cut for its bytes goes on. A reply of rows (a list, a
// search, an agenda range or month, a case's lines) carries at most so many bytes of rows; one
// that stops before its last row names, under "nextOffset", the offset of its first row left out:
// the same request with that offset answers the rows from there on. A part of a reply left out
// with no way to ask for it is marked "incomplete": true. A reply that carries every row has
// neither key.
struct ReplyContinuation
{
    // The offset of the next page; none when the reply ends its rows.
    std::optional<qint64> nextOffset;
    // True when the reply left rows out that no page brings.
    bool incomplete = false;

    // Read from the reply's object (the envelope, or an agenda reply): a "nextOffset" that is no
    // whole number of zero or more is none; an "incomplete" that is no boolean is false.
    static ReplyContinuation of(const Json& reply);
};
