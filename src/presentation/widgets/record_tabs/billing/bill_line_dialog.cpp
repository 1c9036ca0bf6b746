/*
 * Lets the user describe one bill line, by hand or from a product search, and hands it over
 * through line() once the dialog is accepted. Typing in the search field fills m_products, from
 * which the visible list is rebuilt; a pick copies one product into the fields and empties both.
 * "Ajouter" reads the fields, whether they were picked or typed, and accepts only when quantity
 * and price can be read. Every other way out goes through reject() and its question.
 */
#include "presentation/widgets/record_tabs/billing/bill_line_dialog.h"

#include "config/themes/record_look.h"
#include "data/models/json_readers.h"
#include "data/platform/toast_host.h"
#include "data/providers/bill_editor_source.h"
#include "data/services/app_logger.h"
#include "data/services/run_for.h"
#include "presentation/kit/edit_field.h"
#include "presentation/kit/editor_keys.h"
#include "presentation/kit/picker_list_keys.h"
#include "presentation/kit/plain_tool_tip.h"
#include "presentation/kit/search_field.h"
#include "presentation/kit/typed_fields.h"
#include "presentation/kit/unsaved_changes_question.h"
#include "presentation/widgets/record_tabs/billing/typed_amount.h"
#include "utils/helper.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

BillLineDialog::BillLineDialog(BillEditorSource* source, QWidget* parent)
    : QDialog(parent)
    , m_source(source)
    , m_search(new SearchField(QStringLiteral("Rechercher Produit (3 lettres...)"), this))
    , m_results(new QListWidget(this))
    , m_description(new EditField(QStringLiteral("Description"), this))
    , m_quantity(new EditField(QStringLiteral("Quantité"), this))
    , m_price(new EditField(QStringLiteral("Prix HT"), this))
    , m_taxes(new QCheckBox(QStringLiteral("Appliquer taxes (TPS/TVH)"), this))
    , m_add(new QPushButton(QStringLiteral("Ajouter"), this))
{
    setWindowTitle(QStringLiteral("Ajouter un produit"));
    setMinimumWidth(460);
    auto* title = new QLabel(QStringLiteral("Ajouter un produit"), this);
    QFont titleFont = title->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.2);
    title->setFont(titleFont);

    m_results->setMaximumHeight(200);
    m_results->hide();
    m_quantity->setText(QStringLiteral("1"));
    m_price->setText(QStringLiteral("0.00"));
    m_quantity->lineEdit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_price->lineEdit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_taxes->setChecked(true);

    auto* close = new QPushButton(QStringLiteral("Fermer"), this);
    // Tab meets the buttons as they stand, "Fermer" on the left.
    QWidget::setTabOrder(close, m_add);
    // Enter presses the default button, so the line can be added from the keyboard.
    m_add->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    buttons->addWidget(m_add);

    auto* column = new QVBoxLayout(this);
    column->addWidget(title);
    column->addWidget(m_search);
    column->addWidget(m_results);
    column->addWidget(m_description);
    auto* amounts = new QHBoxLayout;
    amounts->addWidget(m_quantity);
    amounts->addWidget(m_price);
    column->addLayout(amounts);
    column->addWidget(m_taxes);
    column->addLayout(buttons);

    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_add, &QPushButton::clicked, this, &BillLineDialog::_tryAdd);
    // textEdited fires for the user's typing but not for setText(), so the name that pickProduct()
    // writes into this field starts no new search.
    connect(m_search->lineEdit(), &QLineEdit::textEdited, this,
        [this](const QString& text) { searchProducts(text); });
    connect(PickerListKeys::attach(m_search->lineEdit(), m_results), &PickerListKeys::picked, this,
        &BillLineDialog::pickProduct);
    EditorKeys::install(this, m_add);
    auto* typed = new TypedFields(this);
    // The question gets a function and not a value, because the fields change after the dialog is
    // built.
    m_closeQuestion = new UnsavedChangesQuestion(this,
        QStringLiteral("Fermer sans ajouter le produit ?"), [typed] { return typed->changed(); });
    applyRecordLook(this);
}

// QDialog sends Escape and the window's close button here as well, so they ask just as "Fermer"
// does. accept() does not pass here: adding a line closes without a question.
void BillLineDialog::reject()
{
    m_closeQuestion->closeOrAsk();
}

QLineEdit* BillLineDialog::searchField() const
{
    return m_search->lineEdit();
}

void BillLineDialog::searchProducts(const QString& text)
{
    // Going back from "vis" to "vi" empties the list. The running search is dropped first, or its
    // answer would fill the list again under a text too short to search.
    if (text.size() < 3) {
        m_searches.dropPendingLoad();
        m_products.clear();
        _showResults();
        return;
    }
    // Only the newest search shows: a slower answer to an older text is dropped.
    runFor(this, m_searches.latest(m_source->findProducts(text)),
        [this](std::optional<AsyncValue<std::vector<Json>>> answer) {
            if (!answer)
                return;
            // A failed search is only logged. m_products and the list both stay as they were, so
            // the products still shown can be picked.
            if (answer->hasError()) {
                AppLogger::error(QStringLiteral("Recherche de produit : ") + answer->error());
                return;
            }
            m_products = answer->value();
            _showResults();
        });
}

// Rebuilds the list in the order of m_products, one item for each product. pickProduct() relies on
// this: row 2 of the list is m_products[2]. Call it after every change of m_products.
void BillLineDialog::_showResults()
{
    m_results->clear();
    for (const Json& product : m_products) {
        const QString name = JsonRead::textOr(product, "name", QString());
        const QString description = JsonRead::textOr(product, "description", QString());
        auto* item = new QListWidgetItem(
            description.isEmpty() ? name : name + QLatin1Char('\n') + description);
        item->setToolTip(plainToolTip(description));
        m_results->addItem(item);
    }
    m_results->setVisible(!m_products.empty());
}

void BillLineDialog::pickProduct(int index)
{
    // The index comes from the list, and a row that m_products does not have is ignored.
    if (index < 0 || static_cast<std::size_t>(index) >= m_products.size())
        return;
    // A copy, since m_products is emptied before this method ends.
    const Json product = m_products.at(static_cast<std::size_t>(index));
    m_search->lineEdit()->setText(JsonRead::textOr(product, "name", QString()));
    m_description->setText(JsonRead::textOr(product, "description", QString()));
    // A price of 12.5 is written as "12.50"; a product without a readable price gives "0.00",
    // which the user can still change.
    const std::optional<double> price = JsonRead::lenientDecimal(product, "price_unit_sell");
    m_price->setText(price ? QString::number(*price, 'f', 2) : QStringLiteral("0.00"));
    // An answer that arrives after the pick would otherwise open the list again.
    m_searches.dropPendingLoad();
    m_products.clear();
    _showResults();
}

// Checks the quantity before the price and stops at the first that cannot be read, so one message
// shows at a time and the dialog stays open with its texts. m_line is written only after both
// checks.
void BillLineDialog::_tryAdd()
{
    const std::optional<int> quantity = TypedAmount::quantity(m_quantity->text());
    if (!quantity) {
        Helper::showToaster(
            ToasterColor::orange, QStringLiteral("La quantité doit être un nombre entier"));
        return;
    }
    const std::optional<double> price = TypedAmount::price(m_price->text());
    if (!price) {
        Helper::showToaster(ToasterColor::orange, QStringLiteral("Le prix doit être un nombre"));
        return;
    }
    // Starts from an empty item, so nothing of an earlier line remains. No id is set here:
    // BillLinesTable tells stored lines from new ones by it.
    m_line = BillItem();
    // The label is whatever stands in the search field, even when no product was picked.
    m_line.name = m_search->lineEdit()->text();
    m_line.description = m_description->text();
    m_line.quantity = *quantity;
    m_line.unitPrice = *price;
    m_line.taxable = m_taxes->isChecked();
    accept();
}
