#pragma once

#include "data/models/form_model.h"
#include "data/providers/record_list_rules.h"

#include <QDateTime>
#include <QString>

class MotherObject;
struct FormInfo;

// The rules of the forms tab that need no screen: the form that a save sends, and the forms a
// list shows.
namespace FormSaveRules {

// What a save is made of besides the form shown.
struct SaveInput
{
    // The values the page posted, as their JSON text.
    QString values;
    // The name, description, note and active flag as the dialog answered them.
    QString name;
    QString description;
    QString note;
    bool active = true;
    int signedInUserId = 0;
    int tenant = 0;
    QDateTime now;
};

// The form to save for `shown` (a new form when its id is below 1, else the form itself) with
// `input` laid over it, for `record`; its update date is left for the writer to stamp.
FormModel formToSave(const FormModel& shown, const MotherObject& record, const SaveInput& input);

// The forms to list from the loaded rows: kept when `inactive` is set or the form is active,
// and its "date" (a day not read counts as unknown) lies within a day of `window`; the latest
// "date" first.
QList<FormModel> filtered(
    const QList<FormModel>& loaded, const RecordListWindow& window, bool inactive);

} // namespace FormSaveRules
