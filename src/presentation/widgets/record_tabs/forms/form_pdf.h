#pragma once

#include "data/models/form_model.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>

// The forms of a record as one A4 PDF document: the heading "Dossier Formulaires : " and the
// record's name, then each form's band (name, "Date: " and its day) and a table of its values in
// their saved order, pictures ("data:image...") drawn, "state" and empty values left out; every
// page ends with the export footer; the text is black on the white page in every look. Each
// picture is read for the box it is printed in, one after the other, and one too large to be read
// is named by a line instead. Runs on any thread: the program writes it off the UI thread.
namespace FormPdf {

struct Setup
{
    QString recordName;
    // The signed-in user's login and the moment of the export, for the footer.
    QString login;
    QDateTime exportedAt;
    // The caption of a value's name (Helper::getTraduction in the program).
    std::function<QString(const QString&)> translate;
};

QByteArray write(const QList<FormModel>& forms, const Setup& setup);

} // namespace FormPdf
