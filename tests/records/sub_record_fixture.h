#pragma once

#include "record_fixture.h"

#include "presentation/widgets/record/sub_record_actions.h"

#include <QTest>

#include <string>
#include <vector>

class SubRecordDialog;

// The record views' world (RecordFixture) with the steps of the sub-record cases: the editor that
// a section's action opened, its confirmation with the save and the reload that follow it, and a
// table's stored rows.
class SubRecordFixture : public RecordFixture
{
public:
    // The editor of class `Dialog` that `actions` has open, once it shows; null when none shows.
    template<typename Dialog> static Dialog* shownEditor(SubRecordActions& actions)
    {
        Dialog* shown = nullptr;
        if (!QTest::qWaitFor(
                [&] {
                    shown = qobject_cast<Dialog*>(actions.currentDialog());
                    return shown && shown->isVisible();
                },
                TestWaits::receiptMs))
            return nullptr;
        return shown;
    }

    // Confirms `dialog` and waits for the reload of the record at `entityPath` that follows the
    // save, and for the toast "Enregistré !".
    void confirm(SubRecordDialog* dialog, const std::string& entityPath);

    // Every stored row of `table`, whatever its tenant.
    std::vector<Json> rows(const std::string& table);
};
