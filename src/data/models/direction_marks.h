#pragma once

#include <QChar>
#include <QString>

// The characters that set the direction of a text (embeddings, overrides, isolates and marks).
// Left in a name, they change how the name and what follows it are shown: an override shows the
// name backwards, and a file name can show an extension it does not have.
namespace DirectionMarks {

// Whether `c` is one of them.
bool isMark(QChar c);
// `text` without them: shown, it reads in the order it is written, and acts on nothing around it.
QString inert(const QString& text);

} // namespace DirectionMarks
