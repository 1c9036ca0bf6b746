#pragma once

#include <QCoro/QCoroTask>

class QPdfDocument;
class QWidget;

// Sends a PDF document to a printer that the user picks in the system's print dialog.
namespace PdfPrinting {

// Asks for the printer over `parent`, then prints every page, each fitted to the printable area.
// Answers false when the user cancels or the document goes away meanwhile.
QCoro::Task<bool> print(QPdfDocument* document, QWidget* parent);

} // namespace PdfPrinting
