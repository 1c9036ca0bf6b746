#include "app/qt_file_picker.h"

#include "data/services/app_logger.h"
#include "presentation/kit/dialog_outcome.h"

#include <QApplication>
#include <QFileDialog>
#include <QPointer>

QtFilePicker::QtFilePicker(std::function<QString()> startFolder)
    : m_startFolder(std::move(startFolder))
{ }

QCoro::Task<std::optional<PickedFile>> QtFilePicker::pickFile(Kind kind)
{
    // Over the active window, unless that is a dialog that has just closed.
    QWidget* window = QApplication::activeWindow();
    if (window && !window->isVisible())
        window = nullptr;
    QPointer<QFileDialog> dialog = new QFileDialog(window);
    dialog->setFileMode(QFileDialog::ExistingFile);
    // The user's documents (or the export folder set in the settings), never the folder the
    // program happens to run in.
    dialog->setDirectory(m_startFolder());
    if (kind == Kind::image)
        dialog->setNameFilter(
            QStringLiteral("Images (*.png *.jpg *.jpeg *.gif *.bmp *.webp *.tif *.tiff)"));
    const int result = co_await openAndAwaitResult(dialog);
    if (!dialog)
        co_return std::nullopt;
    const QStringList chosen = dialog->selectedFiles();
    if (result != QDialog::Accepted || chosen.isEmpty())
        co_return std::nullopt;
    // A file past the documents' limit, or unreadable, is picked without content.
    PickedFile picked = PickedFile::read(chosen.constFirst());
    if (picked.problem != PickedFile::Problem::none)
        AppLogger::warning(QStringLiteral("Fichier illisible ou trop volumineux : ") + picked.name);
    co_return picked;
}
