/*
 * Works on plain values, without a screen or a request. formToSave builds a new form from the one
 * shown or copies an existing one, then lays the dialog's answers over either; filtered chooses
 * and orders the rows of the list. Both read an absent id or deleted flag as 0, meaning not yet
 * saved or active.
 */
#include "presentation/widgets/record_tabs/forms/form_save_rules.h"

#include "data/models/pure_helper.h"

#include <algorithm>

FormModel FormSaveRules::formToSave(
    const FormModel& shown, const MotherObject& record, const SaveInput& input)
{
    FormModel form;
    if (shown.id.value_or(0) < 1) {
        FormModel::Changes changes;
        changes.idClient = input.tenant;
        changes.idForm = shown.idForm;
        changes.idResource = record.id.value_or(0);
        changes.isDeleted = 0;
        changes.resource = RecordListRules::kindCode(record);
        changes.resourceName = record.getFullname();
        // Created now, to the second.
        const QTime time = input.now.time();
        QDateTime created = input.now;
        created.setTime(QTime(time.hour(), time.minute(), time.second()));
        form = shown.copyWith(created, input.now.date().toString(QStringLiteral("yyyy-MM-dd")),
            input.values, input.tenant, changes);
    } else {
        // An existing form keeps its id, creation date and day; the record's id and name are taken
        // afresh, since the record may have changed.
        form = shown;
        form.html = input.values;
        form.idResource = record.id.value_or(0);
        form.resourceName = record.getFullname();
    }
    // From here on, the steps apply to new and existing forms alike.
    form.name = input.name;
    form.description = input.description;
    form.note = input.note;
    form.isDeleted = input.active ? 0 : 1;
    form.useridCreate = input.signedInUserId;
    form.updateDate.reset();
    return form;
}

QList<FormModel> FormSaveRules::filtered(
    const QList<FormModel>& loaded, const RecordListWindow& window, bool inactive)
{
    QList<FormModel> kept;
    for (const FormModel& form : loaded) {
        if (!inactive && form.isDeleted.value_or(0) != 0)
            continue;
        if (!RecordListRules::withinWindow(
                PureHelper::getDatetimeFromStringWithoutTime(form.date), window))
            continue;
        kept.append(form);
    }
    // The dates are compared as text, which orders days correctly in the yyyy-MM-dd form that
    // formToSave writes. The stable sort leaves forms of the same day in the order they were
    // loaded.
    std::stable_sort(kept.begin(), kept.end(),
        [](const FormModel& a, const FormModel& b) { return a.date > b.date; });
    return kept;
}
