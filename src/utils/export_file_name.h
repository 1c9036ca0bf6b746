#pragma once

#include <QString>

// The form of a file name that is safe to join to the export folder: the file always lands inside
// that folder and Windows accepts its name. Path separators, "..", control characters and the
// characters that Windows forbids in names (< > : " | ? *) become "_", and trailing dots and spaces
// are trimmed. The characters that set the direction of the text (embeddings, overrides, isolates
// and marks) are dropped, so that the name reads as it is. A name left empty becomes "_".
QString safeExportFileName(const QString& fileName);
