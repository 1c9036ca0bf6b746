#pragma once

class QStackedWidget;
class QWidget;

// The pages an administration screen shows in turn: a refusal when the user lacks the screen's
// right; else a stack that starts with a progress page, optionally followed by "Données non
// disponibles", to which the screen adds its own page.
namespace AdminScreenPages {
// Fills `view` with the centred refusal text.
void buildRefusal(QWidget* view);
// Lays `view` out around a new stack and returns it, holding the progress page (index 0) and,
// with `withUnavailable`, the "Données non disponibles" page (index 1).
QStackedWidget* buildStack(QWidget* view, bool withUnavailable);
} // namespace AdminScreenPages
