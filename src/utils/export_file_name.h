#pragma once

#include <QString>

// The form of a file name that is safe to join to the export folder: the file always lands inside
// that folder and Windows accepts its name. Path separators, "..", control characters and the
// characters that Windows forbids in names (< > : " | ? *) become "_", and trailing dots and spaces
// are trimmed. A name left empty becomes "_".
QString safeExportFileName(const QString& fileName);
