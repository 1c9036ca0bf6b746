/*
 * Builds the pages that an administration screen shows around its own content. A view takes either
 * the refusal or the stack, and once only: both functions install a layout on it, and Qt refuses a
 * second one.
 */
#include "presentation/widgets/admin_frame/admin_screen_pages.h"

#include "presentation/kit/busy_indicator.h"
#include "presentation/widgets/shared/plain_text.h"

#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

void AdminScreenPages::buildRefusal(QWidget* view)
{
    auto* column = new QVBoxLayout(view);
    QLabel* refusal
        = plainTextLabel(QStringLiteral("Accès refusé : Droits administrateur requis."), view);
    refusal->setAlignment(Qt::AlignCenter);
    refusal->setProperty("textStyle", QStringLiteral("subtitle"));
    column->addWidget(refusal);
}

QStackedWidget* AdminScreenPages::buildStack(QWidget* view, bool withUnavailable)
{
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 0);
    auto* stack = new QStackedWidget(view);
    column->addWidget(stack);
    auto* progress = new QWidget(stack);
    auto* progressColumn = new QVBoxLayout(progress);
    progressColumn->addWidget(
        new BusyIndicator(progress, view->palette().color(QPalette::Highlight)), 0,
        Qt::AlignCenter);
    // The first page added to a stack becomes its current one, so the progress page shows until
    // the screen switches.
    stack->addWidget(progress);
    // This shifts the screen's own page: added next, it gets index 2 with this page and index 1
    // without.
    if (withUnavailable) {
        QLabel* unavailable = plainTextLabel(QStringLiteral("Données non disponibles"), stack);
        unavailable->setAlignment(Qt::AlignCenter);
        stack->addWidget(unavailable);
    }
    return stack;
}
