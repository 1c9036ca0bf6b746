/*
 * Searches accounts as the user types and offers the matches in a list under the field. Each edit
 * goes to search(), whose answer _show() stores and lists; a picked row comes back to select(),
 * which fills the field and closes the list. m_found and the list widget hold the same rows in the
 * same order, so a row number serves as the index of its account.
 */
#include "presentation/widgets/record_tabs/billing/bill_account_picker.h"

#include "data/models/json_readers.h"
#include "data/providers/bill_editor_source.h"
#include "data/services/app_logger.h"
#include "data/services/run_for.h"
#include "presentation/kit/edit_field.h"
#include "presentation/kit/picker_list_keys.h"

#include <QLineEdit>
#include <QListWidget>

#include <nlohmann/json.hpp>

BillAccountPicker::BillAccountPicker(
    BillEditorSource* source, const QString& initial, QWidget* fieldsParent, QObject* parent)
    : QObject(parent)
    , m_source(source)
{
    m_field = new EditField(QStringLiteral("Compte Comptable"), fieldsParent);
    m_field->setText(initial);
    m_field->lineEdit()->setPlaceholderText(QStringLiteral("Saisir 3 lettres..."));
    m_results = new QListWidget(fieldsParent);
    m_results->setMaximumHeight(200);
    m_results->hide();
    connect(m_field, &EditField::edited, this, [this](const QString& text) {
        emit edited();
        search(text);
    });
    connect(PickerListKeys::attach(m_field->lineEdit(), m_results), &PickerListKeys::picked, this,
        &BillAccountPicker::select);
}

QString BillAccountPicker::account() const
{
    return m_field->text();
}

void BillAccountPicker::search(const QString& text)
{
    if (text.size() <= 2) {
        // An answer still on its way would otherwise refill the list just emptied.
        m_searches.dropPendingLoad();
        _show({});
        return;
    }
    runFor(this, m_searches.latest(m_source->findAccounts(text)),
        [this](std::optional<AsyncValue<std::vector<Json>>> answer) {
            if (!answer)
                return;
            // A failed search is only logged; the rows found before stay on show.
            if (answer->hasError())
                AppLogger::error(QStringLiteral("Recherche de compte : ") + answer->error());
            else
                _show(answer->value());
        });
}

void BillAccountPicker::select(int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_found.size())
        return;
    // The account must be read before _show({}) replaces m_found.
    m_field->setText(
        JsonRead::textForm(m_found.at(static_cast<std::size_t>(index)).value("account", Json())));
    m_searches.dropPendingLoad();
    _show({});
    // Emitted last, so a listener that calls account() reads the picked value.
    emit edited();
}

void BillAccountPicker::_show(std::vector<Json> accounts)
{
    // Stored and listed together to keep the indexes that select() relies on; an empty set hides
    // the list.
    m_found = std::move(accounts);
    m_results->clear();
    for (const Json& row : m_found)
        m_results->addItem(JsonRead::textForm(row.value("account", Json())) + QStringLiteral(" - ")
            + JsonRead::textOr(row, "description_fr", QString()));
    m_results->setVisible(!m_found.empty());
}
