#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The text of a PDF as pdftotext reads it, layout kept; none when the tool cannot run.
std::optional<QString> pdfTextOf(const QByteArray& bytes);
