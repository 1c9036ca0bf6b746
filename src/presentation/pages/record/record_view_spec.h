#pragma once

#include "data/providers/tab_type.h"
#include "presentation/widgets/record_tabs/record_sub_tab_kind.h"

#include <QList>
#include <QString>

class AppTab;

// Which flag of the tab's AppTab a sub-tab button draws as a mark.
enum class RecordTabMark { none, general, form };

// One sub-tab of a record view: its kind (which gives its label), the prefix of its page-storage
// key (empty for the general tab), and the flags it draws as its dirty and saved marks.
struct RecordSubTabSpec
{
    RecordSubTabKind kind;
    QString storagePrefix;
    RecordTabMark dirty = RecordTabMark::none;
    RecordTabMark saved = RecordTabMark::none;
};

// The sub-tabs of the record views, by tab kind: six for a contact or a company, four for a
// product (no billing, no history), none for another kind. The contact view draws the general
// and form marks on its first two buttons; the company view the general saved mark on its first
// four; the product view the general saved mark on "GÉNÉRALE", "NOTES" and "DOCUMENTS" and the
// form saved mark on "FORMULAIRES". Only the contact view draws dirty marks.
class RecordViewSpec
{
public:
    RecordViewSpec() = delete;

    static QList<RecordSubTabSpec> subTabsOf(TabType type);
    // Whether `tab` has the dirty flag (generalDirty, formDirty) that `mark` names.
    static bool isDirty(const AppTab& tab, RecordTabMark mark);
    // Whether `tab` has the just-saved flag (generalJustSaved, formJustSaved) that `mark` names.
    static bool isJustSaved(const AppTab& tab, RecordTabMark mark);
};
