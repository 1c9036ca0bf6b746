#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

#include <optional>

class S;

// The keys of a case's state and priority, and how the notes tab, the note editor and the notes
// PDF show them.
namespace CaseLabels {
// The eleven states, in the order of the editor's menu; a new case is "open".
const QStringList& stateKeys();
// The five priorities, in order; a new case is "normal".
const QStringList& priorityKeys();

// The label of a state (or priority) key in the catalogue `texts`; the key itself for a key not
// in the list (compared exactly) or when there is no catalogue.
QString stateLabel(const QString& key, const S* texts);
QString priorityLabel(const QString& key, const S* texts);

// The dot of a case in the list, by its state (compared in lower case): green for the states of
// work going on, red for resolved and closed, orange for the rest and for no state.
QColor stateColor(const std::optional<QString>& state);
} // namespace CaseLabels

class Case;

namespace CaseLabels {
// The title a case is listed under: its name, else its description, else "S/O".
QString title(const Case& record);
} // namespace CaseLabels
