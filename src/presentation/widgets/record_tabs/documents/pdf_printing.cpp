/*
 * Prints a page range of a PDF as images, as a coroutine that waits for the print dialog and then
 * draws in one go.
 */
#include "presentation/widgets/record_tabs/documents/pdf_printing.h"

#include "presentation/kit/dialog_outcome.h"

#include <QPainter>
#include <QPdfDocument>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>

#include <memory>

namespace PdfPrinting {

QCoro::Task<bool> print(QPdfDocument* document, QWidget* parent)
{
    // The document may be deleted while the dialog is open, so it is tested again after the wait.
    // It must not be null on entry: its page count is read first.
    const QPointer<QPdfDocument> pdf(document);
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    const QPointer<QPrintDialog> dialog(new QPrintDialog(printer.get(), parent));
    dialog->setMinMax(1, pdf->pageCount());
    const int result = co_await openAndAwaitResult(dialog);
    if (!pdf || result != QDialog::Accepted)
        co_return false;
    QPainter painter;
    if (!painter.begin(printer.get()))
        co_return false;
    // The dialog counts from 1 and render() from 0; 0 means no range was chosen. Pages 2 to 4 give
    // 1 to 3.
    const int first = printer->fromPage() > 0 ? printer->fromPage() - 1 : 0;
    const int last = printer->toPage() > 0 ? printer->toPage() - 1 : pdf->pageCount() - 1;
    const QRect area = printer->pageLayout().paintRectPixels(printer->resolution());
    for (int page = first; page <= last; ++page) {
        if (page > first)
            printer->newPage();
        const QSizeF points = pdf->pagePointSize(page);
        // A 612 x 792 point page in a 4800 x 6400 pixel area becomes 4800 x 6212.
        const QSize size = points.scaled(area.size(), Qt::KeepAspectRatio).toSize();
        painter.drawImage(QPoint(0, 0), pdf->render(page, size));
    }
    painter.end();
    co_return true;
}

} // namespace PdfPrinting
