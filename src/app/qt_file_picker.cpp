#include "app/qt_file_picker.h"

#include "presentation/kit/dialog_outcome.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>

QCoro::Task<std::optional<PickedFile>> QtFilePicker::pickFile(Kind kind)
{
    // Over the active window, unless that is a dialog that has just closed.
    QWidget* window = QApplication::activeWindow();
    if (window && !window->isVisible())
        window = nullptr;
    QPointer<QFileDialog> dialog = new QFileDialog(window);
    dialog->setFileMode(QFileDialog::ExistingFile);
    if (kind == Kind::image)
        dialog->setNameFilter(
            QStringLiteral("Images (*.png *.jpg *.jpeg *.gif *.bmp *.webp *.tif *.tiff)"));
    const int result = co_await openAndAwaitResult(dialog);
    if (!dialog)
        co_return std::nullopt;
    const QStringList chosen = dialog->selectedFiles();
    if (result != QDialog::Accepted || chosen.isEmpty())
        co_return std::nullopt;
    QFile file(chosen.constFirst());
    PickedFile picked { QFileInfo(file).fileName(), QByteArray() };
    if (file.open(QIODevice::ReadOnly))
        picked.content = file.readAll();
    co_return picked;
}
