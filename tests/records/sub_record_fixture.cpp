/*
 * Confirms a sub-record dialog, waiting for its effects, and lists stored rows.
 */
#include "sub_record_fixture.h"

#include "presentation/widgets/record/sub_record_dialog.h"

#include <QPushButton>

void SubRecordFixture::confirm(SubRecordDialog* dialog, const std::string& entityPath)
{
    // Counted before the click, so that the reload it causes is the one extra call awaited.
    const int reads = server().callCount(entityPath);
    dialog->acceptButton()->click();
    QTRY_COMPARE(server().callCount(entityPath), reads + 1);
    QTRY_COMPARE(env().toasts().messages(ToasterColor::green), QStringList { "Enregistré !" });
}

std::vector<Json> SubRecordFixture::rows(const std::string& table)
{
    return server().store().list(table, std::nullopt, {}, std::nullopt);
}
