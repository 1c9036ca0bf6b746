#pragma once

#include <QString>

// The sub-tabs of a record view, in their order.
enum class RecordSubTabKind { general, forms, cases, documents, billing, history };

// The button's label: "GÉNÉRALE", "FORMULAIRES", "NOTES", "DOCUMENTS", "FACTURATION",
// "HISTORIQUE".
QString recordSubTabLabel(RecordSubTabKind kind);
