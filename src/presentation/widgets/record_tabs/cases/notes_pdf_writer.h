#pragma once

#include "data/models/case.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

class MotherObject;
class S;

// The notes of a record as a PDF document: A4 portrait, margins of 32 points, the heading "Notes
// de suivi : <record>", then each case in a grey box with its state, priority and creation date,
// followed by its lines newest first, each note printed as plain text; every page carries the
// shared export footer.
class NotesPdfWriter
{
public:
    struct Input
    {
        // The record's display name.
        QString recordName;
        QList<Case> cases;
        // The signed-in user's login and the export time, for the footer.
        QString login;
        QDateTime exportedAt;
        // The catalogue of the labels; none prints the keys.
        const S* texts = nullptr;
    };

    NotesPdfWriter() = delete;

    static QByteArray write(const Input& input);

    // The proposed file name: "Notes_<record>_<yyyyMMdd_HHmm>.pdf" for the listed cases, or
    // "Note_<case title>_<record>_<yyyyMMdd_HHmm>.pdf" for one case, with blanks as "_" and no
    // commas. A contact's record part is "<lastname>_<firstname>".
    static QString fileName(
        const MotherObject& record, const Case* singleCase, const QDateTime& now);
};
