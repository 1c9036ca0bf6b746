/*
 * Maps each sub-tab kind to its fixed French label through a switch.
 */
#include "presentation/widgets/record_tabs/record_sub_tab_kind.h"

QString recordSubTabLabel(RecordSubTabKind kind)
{
    switch (kind) {
    case RecordSubTabKind::general:
        return QStringLiteral("GÉNÉRALE");
    case RecordSubTabKind::forms:
        return QStringLiteral("FORMULAIRES");
    case RecordSubTabKind::cases:
        return QStringLiteral("NOTES");
    case RecordSubTabKind::documents:
        return QStringLiteral("DOCUMENTS");
    case RecordSubTabKind::billing:
        return QStringLiteral("FACTURATION");
    case RecordSubTabKind::history:
        return QStringLiteral("HISTORIQUE");
    }
    // Reached only by a value outside the enumerators; without a default case, compilers can warn
    // when a new kind lacks a label.
    return {};
}
