/*
 * Turns typed text into an asynchronous product search and the picked row into the dialog's
 * result. Each answer passes through _show, which refills the visible list and m_shown together,
 * so that a row number from the key handler indexes the matching product.
 */
#include "presentation/widgets/quick_add/product_picker_dialog.h"

#include "data/services/run_for.h"
#include "presentation/kit/app_icon.h"
#include "presentation/kit/picker_list_keys.h"
#include "presentation/widgets/shared/search_row_cells.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

namespace {
constexpr qsizetype minimumLength = 3;
} // namespace

ProductPickerDialog::ProductPickerDialog(Search search, QWidget* parent)
    : QDialog(parent)
    , m_search(std::move(search))
    , m_field(new QLineEdit(this))
    , m_list(new QListWidget(this))
{
    setWindowTitle(QStringLiteral("Rechercher un produit"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Nom ou Ref"), this));
    m_field->addAction(
        AppIcon::icon(AppIcon::Glyph::search, palette().color(QPalette::PlaceholderText), 18),
        QLineEdit::LeadingPosition);
    layout->addWidget(m_field);
    m_list->setFixedSize(300, 200);
    m_list->hide();
    layout->addWidget(m_list);
    connect(m_field, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (text.size() < minimumLength)
            return;
        // The searched text travels with the callback so that _show can compare it with the field
        // when the answer arrives.
        runFor(
            this, m_search(text),
            [this, text](const QList<std::shared_ptr<Entity>>& found) { _show(text, found); },
            QStringLiteral("ProductPickerDialog::search"));
    });
    connect(
        PickerListKeys::attach(m_field, m_list), &PickerListKeys::picked, this, [this](int row) {
            // Guards against a row with no product behind it, such as -1 for no current row.
            if (row < 0 || row >= m_shown.size())
                return;
            // Set before accept(), so that code reacting to the acceptance already finds the
            // choice.
            m_chosen = m_shown.at(row);
            accept();
        });
}

void ProductPickerDialog::_show(const QString& text, const QList<std::shared_ptr<Entity>>& found)
{
    // Several searches can be pending at once and finish in any order; an answer arriving after
    // the dialog has closed is dropped too.
    if (text != m_field->text() || !isVisible())
        return;
    m_shown.clear();
    m_list->clear();
    for (const auto& record : found) {
        const auto* item = dynamic_cast<const Item*>(record.get());
        // A record of another type is left out of both lists, which keeps their rows aligned.
        if (!item)
            continue;
        m_shown.append(*item);
        m_list->addItem(item->name.value_or(QString()) + QLatin1Char('\n')
            + SearchRowCells::priceText(item->priceUnitSell) + QStringLiteral("$"));
    }
    m_list->setVisible(!m_shown.isEmpty());
}
