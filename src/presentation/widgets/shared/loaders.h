#pragma once

#include <QString>

class AppContainer;
class QWidget;

// The loading views that stand where a screen's content is still on its way. Each answers a new
// widget without a parent: whoever lays it out owns it.
class Loaders
{
public:
    Loaders() = delete;

    // Switches the busy overlay as Helper::showSpinner does when `container` is given, and in
    // every case answers a new inline progress view: a turning indicator over `message` in white.
    static QWidget* showSpinnerForWidget(
        AppContainer* container, bool visible, const QString& message = {});
    // A new black panel with a blue turning indicator over `message` in white.
    static QWidget* buildCircularLoader(const QString& message);
    // A new white panel with "Chargement du formulaire..." over a running bar.
    static QWidget* buildBarLoader();
};
