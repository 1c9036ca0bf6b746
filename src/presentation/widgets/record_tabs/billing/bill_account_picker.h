#pragma once

#include "data/models/json.h"
#include "data/providers/async_list_notifier.h"

#include <QObject>
#include <QString>

#include <vector>

class BillEditorSource;
class EditField;
class QListWidget;
class QWidget;

// The accounting account of a bill in its editor: a field ("Compte Comptable") whose text, past
// two letters, lists the accounts whose number or description holds it; a listed account clicked
// fills the field. The picker makes its field and list under `fieldsParent`; the editor lays them
// out.
class BillAccountPicker : public QObject
{
    Q_OBJECT
public:
    BillAccountPicker(BillEditorSource* source, const QString& initial, QWidget* fieldsParent,
        QObject* parent = nullptr);

    EditField* field() const { return m_field; }
    // The accounts found; hidden while there are none.
    QListWidget* results() const { return m_results; }
    QString account() const;

    // Lists the accounts that match `text`; fewer than three letters list none. The newest search
    // wins: the answer of one overtaken by another, or by a shorter text, is dropped.
    void search(const QString& text);
    // Copies listed account `index` into the field.
    void select(int index);

signals:
    // The user typed in the field or picked an account.
    void edited();

private:
    void _show(std::vector<Json> accounts);

    BillEditorSource* m_source;
    LatestLoadNotifier<std::vector<Json>> m_searches;
    std::vector<Json> m_found;
    EditField* m_field;
    QListWidget* m_results;
};
