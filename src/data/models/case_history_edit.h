#pragma once

#include "data/models/case.h"

#include <QString>

#include <optional>

// What the note editor hands back when the user saves: the edited line, the case's title as
// typed, the state (none when the case had none and none was chosen) and the priority.
struct CaseHistoryEdit
{
    CaseHistory line;
    QString title;
    std::optional<QString> state;
    QString priority;
};
