#pragma once

#include <QByteArray>
#include <QString>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class AppContainer;

// Writing a report file into the export folder.
namespace ReportFile {
using Builder = std::function<QCoro::Task<QByteArray>()>;

// While `container`'s full-window spinner shows "Génération du <formatWord>...", awaits `build`
// for the bytes and writes them into the export folder of `container`'s settings under
// `fileName`, replacing a file of that name. Answers the file's path with the spinner hidden;
// when building or writing fails, shows the red toast "Erreur lors de l'export : " with the
// error and answers none.
QCoro::Task<std::optional<QString>> write(
    AppContainer* container, QString formatWord, QString fileName, Builder build);
} // namespace ReportFile
