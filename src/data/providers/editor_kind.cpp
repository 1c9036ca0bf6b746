/*
 * Lists the editor kinds and turns each into its text. Both functions spell the kinds out by hand,
 * so a new enumerator has to be added to each.
 */
#include "data/providers/editor_kind.h"

QList<EditorKind> allEditorKinds()
{
    // The compiler does not notice a kind left out here; whatever goes over this list would simply
    // pass it by.
    return { EditorKind::recordCard, EditorKind::subRecord, EditorKind::formPage,
        EditorKind::dayMessage, EditorKind::caseNote, EditorKind::noteTemplate, EditorKind::bill,
        EditorKind::appointment, EditorKind::appointmentClient, EditorKind::reminder,
        EditorKind::quickAdd, EditorKind::document, EditorKind::adminEditor,
        EditorKind::preferences };
}

QString editorKindName(EditorKind kind)
{
    // Without a default label, a compiler that warns about unhandled enumerators can point at a
    // missing case.
    switch (kind) {
    case EditorKind::recordCard:
        return QStringLiteral("recordCard");
    case EditorKind::subRecord:
        return QStringLiteral("subRecord");
    case EditorKind::formPage:
        return QStringLiteral("formPage");
    case EditorKind::dayMessage:
        return QStringLiteral("dayMessage");
    case EditorKind::caseNote:
        return QStringLiteral("caseNote");
    case EditorKind::noteTemplate:
        return QStringLiteral("noteTemplate");
    case EditorKind::bill:
        return QStringLiteral("bill");
    case EditorKind::appointment:
        return QStringLiteral("appointment");
    case EditorKind::appointmentClient:
        return QStringLiteral("appointmentClient");
    case EditorKind::reminder:
        return QStringLiteral("reminder");
    case EditorKind::quickAdd:
        return QStringLiteral("quickAdd");
    case EditorKind::document:
        return QStringLiteral("document");
    case EditorKind::adminEditor:
        return QStringLiteral("adminEditor");
    case EditorKind::preferences:
        return QStringLiteral("preferences");
    }
    // Reached only by a value that matches no case, such as an integer cast to the enum; the
    // answer is then a null QString.
    return {};
}
