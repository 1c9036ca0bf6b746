/*
 * Holds the table that decides which sub-tabs a record view has and which AppTab flags mark their
 * buttons. RecordDetailView builds its pages from subTabsOf() in list order, then asks isDirty()
 * and isJustSaved() for each button when it redraws. The order is therefore also the meaning of
 * activeSubTabIndex: moving a row changes which page an index opens.
 */
#include "presentation/pages/record/record_view_spec.h"

#include "data/providers/app_tab.h"

namespace {
using K = RecordSubTabKind;
using M = RecordTabMark;
} // namespace

QList<RecordSubTabSpec> RecordViewSpec::subTabsOf(TabType type)
{
    switch (type) {
    case TabType::client:
        // Rows that stop at the prefix take the struct's default marks, none for both.
        return {
            { K::general, {}, M::general, M::general },
            { K::forms, QStringLiteral("form_webview_"), M::form, M::form },
            { K::cases, QStringLiteral("case_") },
            { K::documents, QStringLiteral("document_") },
            { K::billing, QStringLiteral("billing_") },
            { K::history, QStringLiteral("history_") },
        };
    case TabType::company:
        return {
            { K::general, {}, M::none, M::general },
            { K::forms, QStringLiteral("form_webview_comp_"), M::none, M::general },
            { K::cases, QStringLiteral("case_comp_"), M::none, M::general },
            { K::documents, QStringLiteral("document_comp_"), M::none, M::general },
            { K::billing, QStringLiteral("billing_comp_") },
            { K::history, QStringLiteral("history_comp_") },
        };
    case TabType::product:
        return {
            { K::general, {}, M::none, M::general },
            { K::forms, QStringLiteral("form_webview_prod_"), M::none, M::form },
            { K::cases, QStringLiteral("case_prod_"), M::none, M::general },
            { K::documents, QStringLiteral("document_prod_"), M::none, M::general },
        };
    default:
        return {};
    }
}

bool RecordViewSpec::isDirty(const AppTab& tab, RecordTabMark mark)
{
    // The mark none matches neither test, so its button stays unmarked whatever the flags say.
    return (mark == RecordTabMark::general && tab.generalDirty)
        || (mark == RecordTabMark::form && tab.formDirty);
}

bool RecordViewSpec::isJustSaved(const AppTab& tab, RecordTabMark mark)
{
    return (mark == RecordTabMark::general && tab.generalJustSaved)
        || (mark == RecordTabMark::form && tab.formJustSaved);
}
