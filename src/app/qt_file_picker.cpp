#include "app/qt_file_picker.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>

#include <QCoro/QCoroSignal>

QCoro::Task<std::optional<PickedFile>> QtFilePicker::pickFile(Kind kind)
{
    QPointer<QFileDialog> dialog = new QFileDialog(QApplication::activeWindow());
    dialog->setFileMode(QFileDialog::ExistingFile);
    if (kind == Kind::image)
        dialog->setNameFilter(
            QStringLiteral("Images (*.png *.jpg *.jpeg *.gif *.bmp *.webp *.tif *.tiff)"));
    dialog->open();
    const int result = co_await qCoro(dialog.data(), &QDialog::finished);
    if (!dialog)
        co_return std::nullopt;
    dialog->deleteLater();
    const QStringList chosen = dialog->selectedFiles();
    if (result != QDialog::Accepted || chosen.isEmpty())
        co_return std::nullopt;
    QFile file(chosen.constFirst());
    PickedFile picked { QFileInfo(file).fileName(), QByteArray() };
    if (file.open(QIODevice::ReadOnly))
        picked.content = file.readAll();
    co_return picked;
}
