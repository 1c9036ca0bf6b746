#pragma once

#include <QList>
#include <QString>

// Every kind of editor of the program that holds typed work. Each open editor is one entry of
// the session's unsaved work (WorkEntry) under its kind; the suites' sweeps of editors go over
// allEditorKinds(), so that an editor added here is covered by them without a new test.
enum class EditorKind {
    // A card of a record's general tab, in edit.
    recordCard,
    // A record's sub-record dialog: address, communication, extra information, product line,
    // company link, relation.
    subRecord,
    // The form page of a record's forms tab.
    formPage,
    // The agenda's message of the day.
    dayMessage,
    // A note of a case, and the case it opens.
    caseNote,
    // A case note's template name.
    noteTemplate,
    // A bill or a quote with its lines and attachments.
    bill,
    // An appointment.
    appointment,
    // A client's details edited from the appointment dialog.
    appointmentClient,
    // A reminder.
    reminder,
    // A new contact, company or product of the quick creation.
    quickAdd,
    // A document added to a record.
    document,
    // An administration editor: user, role, type, status, category, site, room, day type,
    // period type.
    adminEditor,
    // A setting of the settings view.
    preferences,
};

// Every kind, in the order above.
QList<EditorKind> allEditorKinds();
// The kind's name in code, for logs and test output ("recordCard").
QString editorKindName(EditorKind kind);
