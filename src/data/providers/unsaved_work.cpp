/*
 * Builds the list of work a session would lose and the text that shows it. ofSession() joins three
 * sources through merged(), which drops repeats by exact text, so an item is recognised as already
 * named only if both sources word it identically. text() then formats the joined list.
 */
#include "data/providers/unsaved_work.h"

#include "data/models/entity.h"
#include "data/providers/app_container.h"
#include "data/providers/failure_reporter.h"
#include "data/providers/tab_notifier.h"
#include "data/providers/tab_state.h"
#include "data/providers/unsaved_work_list.h"

namespace {
QString recordName(const AppTab& tab)
{
    return tab.entity ? tab.entity->getFullname() : tab.title;
}
} // namespace

QStringList UnsavedWork::ofTabs(const TabState& tabs)
{
    QStringList pending;
    for (const AppTab& tab : tabs.openedTabs) {
        const QString quoted = QStringLiteral("« ") + recordName(tab) + QStringLiteral(" »");
        // A tab with both marks set gives two items, the record first and its form second.
        if (tab.generalDirty)
            pending.append(QStringLiteral("la fiche ") + quoted);
        if (tab.formDirty)
            pending.append(QStringLiteral("le formulaire en cours de la fiche ") + quoted);
    }
    return pending;
}

QStringList UnsavedWork::merged(const QStringList& refused, const QStringList& pending)
{
    QStringList all = refused;
    for (const QString& item : pending) {
        // Checking the growing list also drops repeats within `pending`; repeats within `refused`
        // stay.
        if (!all.contains(item))
            all.append(item);
    }
    return all;
}

QStringList UnsavedWork::ofSession(AppContainer& container)
{
    return merged(merged(container.failureReporter()->unsavedWork(),
                      ofTabs(container.tabProvider()->state())),
        container.unsavedWork()->unsavedNames());
}

QString UnsavedWork::text(const QStringList& work)
{
    if (work.isEmpty())
        return {};
    QString text = QStringLiteral("Non enregistré :");
    // Each item is a copy, edited in place: the non-breaking spaces appear only in the text, and
    // merged() compares items with ordinary ones.
    for (QString item : work) {
        item.replace(QStringLiteral("« "), QStringLiteral("«\u00A0"));
        item.replace(QStringLiteral(" »"), QStringLiteral("\u00A0»"));
        text += QStringLiteral("\n• ") + item;
    }
    return text;
}
