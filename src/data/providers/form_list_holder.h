#pragma once

#include "data/models/form_model.h"
#include "data/providers/record_list_filter.h"
#include "data/providers/record_list_holder.h"
#include "data/services/request_failure.h"
#include "data/services/write_action.h"

#include <QDateTime>
#include <QString>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

// The forms of a record's forms tab (see RecordListHolder), and the save of a filled form.
class FormListHolder : public RecordListHolder<FormModel>
{
public:
    // A form once its save has answered: as stored, or why it was not.
    struct Stored
    {
        FormModel form;
        // What to tell the user; none once the server confirmed the save.
        std::optional<RequestFailure> failure;
        // The action is left unconfirmed: the form may be stored, under an id not known yet.
        bool unconfirmed = false;
    };

    // The forms to list from the loaded ones under a window and a switch, in the list's order.
    using Keep = QList<FormModel> (*)(const QList<FormModel>&, const RecordListWindow&, bool);

    // Lists the forms that `setup` and the filter's window and switch say, as `keep` keeps them.
    FormListHolder(AppContainer* container, RecordListTexts texts, RecordListSetup setup, Keep keep,
        QObject* parent = nullptr);

    // The record, window and switch of the list.
    RecordListFilter* listFilter() { return &m_listFilter; }

    // Saves `form` under `action`, the page's write action (a failure is logged): a new form that
    // an earlier unconfirmed attempt of the action stored is updated rather than stored twice.
    // Once stored, the form has the id of its row, and `now` to the second as its update moment
    // when the writer left it out.
    QCoro::Task<Stored> store(FormModel form, QDateTime now, WriteAction action);

private:
    AppContainer* m_container;
    RecordListFilter m_listFilter;
};
