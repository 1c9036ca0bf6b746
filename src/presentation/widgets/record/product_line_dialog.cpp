/*
 * Edits a copy of one product line, which the caller gets back from result(). The constructor
 * fills the fields from the line and wires the search; picking a result sets the chosen id and
 * name, which mayAccept and result() read instead of the text in the search field. The information
 * entries live in m_entries: each change to that list ends in _renderEntries, which rebuilds the
 * visible index list and the first rows, while _buildEntriesUpTo adds further rows on demand.
 * Adding or editing an entry goes through the editEntry coroutine, and the list is written only
 * once its sub-dialog has been accepted.
 */
#include "presentation/widgets/record/product_line_dialog.h"

#include "config/themes/fixed_palette.h"
#include "config/themes/look_ink.h"
#include "config/themes/record_look.h"
#include "data/models/item.h"
#include "data/models/reference_data.h"
#include "data/platform/toast_host.h"
#include "data/services/run_for.h"
#include "presentation/kit/app_icon.h"
#include "presentation/kit/dialog_outcome.h"
#include "presentation/kit/edit_field.h"
#include "presentation/kit/ink_keeper.h"
#include "presentation/kit/lazy_batches.h"
#include "presentation/kit/search_field.h"
#include "presentation/widgets/record/extra_info_dialog.h"
#include "presentation/widgets/record/search_result_list.h"
#include "presentation/widgets/record/type_ahead_search.h"
#include "presentation/widgets/shared/horizontal_rule.h"
#include "presentation/widgets/shared/plain_text.h"
#include "utils/helper.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

namespace {
// An absent value reads "0.00" and 12.5 reads "12.50". QString::number ignores the locale, so the
// separator is a point, which readPrice can parse back.
QString lineTwoDecimals(std::optional<double> value)
{
    return QString::number(value.value_or(0.0), 'f', 2);
}

// A small flat button showing `symbol` in `ink` (made from the look it stands in).
QPushButton* smallButton(
    AppIcon::Symbol symbol, LookInk::Ink ink, int size, const QString& tooltip, QWidget* parent)
{
    auto* button = new QPushButton(parent);
    InkKeeper::keepSymbol(button, symbol, std::move(ink), size);
    button->setFlat(true);
    button->setFixedSize(28, 28);
    button->setToolTip(tooltip);
    return button;
}

ExtraInfoDialog::Kind entryKind()
{
    return { QStringLiteral("Ajouter Info Produit"), QStringLiteral("Modifier Info Produit"),
        QStringLiteral("Valider"), QStringLiteral("ex_product"), {}, true };
}
} // namespace

// The entries, the chosen product and the favourite mark are initialised from m_line, not from the
// moved-from parameter `line`; this relies on m_line being declared before them. A new line starts
// as a favourite, an existing one only when its tickler is 1.
ProductLineDialog::ProductLineDialog(const SubRecordOwner& owner, ItemResource line, bool isNew,
    std::function<std::optional<ReferenceData>()> referenceData, QString language,
    EntityApiService* search, QWidget* parent)
    : SubRecordDialog(
        isNew ? QStringLiteral("Ajouter Produit") : QStringLiteral("Modifier Produit"), parent)
    , m_line(std::move(line))
    , m_isNew(isNew)
    , m_owner(owner)
    , m_referenceData(std::move(referenceData))
    , m_language(std::move(language))
    , m_entries(m_line.lstExtraInfo.value_or(QList<ExtraInfo>()))
    , m_chosenId(m_line.idItem)
    , m_chosenName(m_line.itemName)
    , m_favourite(isNew || m_line.tickler == 1)
    , m_favouriteButton(new QPushButton)
    , m_searchBox(new SearchField(QStringLiteral("Rechercher un produit...")))
    , m_searchField(m_searchBox->lineEdit())
    , m_results(new SearchResultList(AppIcon::Symbol::inventory, m_searchField))
    , m_quantity(new EditField(QStringLiteral("Quantité")))
    , m_price(new EditField(QStringLiteral("Prix Unitaire")))
    , m_note(new EditField(QStringLiteral("Description / Note")))
    , m_addEntry(nullptr)
    , m_entryRows(new QWidget)
    , m_entryLayout(new QVBoxLayout(m_entryRows))
    , m_noEntry(plainTextLabel(QStringLiteral("Aucune information supplémentaire")))
    , m_entryBatches(new LazyBatches(
          m_entryRows, [this] { return m_entryEdits.size() < m_listedEntries.size(); }))
{
    // Each request raises the target by one batch over what is built: with 100 listed entries the
    // rows go from 40 to 80 to 100, after which the predicate given to LazyBatches turns false.
    connect(m_entryBatches, &LazyBatches::moreWanted, this,
        [this] { _buildEntriesUpTo(m_entryEdits.size() + entryBatchSize); });
    m_favouriteButton->setFlat(true);
    m_favouriteButton->setFixedSize(32, 32);
    m_favouriteButton->setToolTip(owner.favouriteTooltip);
    connect(m_favouriteButton, &QPushButton::clicked, this, [this] {
        m_favourite = !m_favourite;
        _renderFavourite();
    });
    setTitleControl(m_favouriteButton);
    _renderFavourite();

    QLabel* caption = plainTextLabel(QStringLiteral("Produit"));
    QFont small = caption->font();
    small.setPointSize(8);
    caption->setFont(small);
    column()->addWidget(caption);
    m_search = new TypeAheadSearch(m_searchField, QStringLiteral("product"), search, this);
    m_searchField->setText(m_line.itemName.value_or(QString()));
    m_searchBox->setClearable(m_chosenName.has_value());
    connect(m_search, &TypeAheadSearch::searchingChanged, m_searchBox, &SearchField::setSearching);
    connect(m_searchBox, &SearchField::clearRequested, this, &ProductLineDialog::_clearProduct);
    // Builds exactly one row per result, in the same order, because the index that `picked`
    // delivers is used by _chooseProduct to look into the same results list.
    connect(m_search, &TypeAheadSearch::resultsChanged, this, [this] {
        QList<SearchResultList::Row> rows;
        for (const auto& entity : m_search->results()) {
            const auto* item = dynamic_cast<const Item*>(entity.get());
            if (!item) {
                // A result that is not an Item still gets a blank row; skipping it would shift the
                // index of the rows after it and select the wrong product.
                rows.append({ QString(), QString() });
                continue;
            }
            // The second text joins reference and selling price, for example "AB1 - 12.50$"; with
            // neither present it reads " - 0.00$".
            rows.append({ item->name.value_or(QStringLiteral("Sans nom")),
                item->ref.value_or(QString()) + QStringLiteral(" - ")
                    + lineTwoDecimals(item->priceUnitSell) + QLatin1Char('$') });
        }
        m_results->setRows(rows);
        applyLook();
    });
    connect(m_results, &SearchResultList::picked, this, &ProductLineDialog::_chooseProduct);
    column()->addWidget(m_searchBox);
    column()->addWidget(m_results);
    column()->addWidget(m_search->failureLabel());

    // A line without a quantity opens with "1". The three fields are filled before markDirty is
    // connected below, so this first filling cannot mark the owner dirty.
    m_quantity->setText(m_line.quantity ? QString::number(*m_line.quantity) : QStringLiteral("1"));
    m_price->setText(lineTwoDecimals(m_line.price));
    m_note->setText(m_line.description.value_or(QString()));
    auto* pair = new QHBoxLayout;
    pair->addWidget(m_quantity, 1);
    pair->addWidget(m_price, 1);
    column()->addLayout(pair);
    column()->addWidget(m_note);
    // Needs both the owner's flag and a callable markDirty, as an empty function must not be
    // connected.
    if (owner.productLineMarksDirty && owner.markDirty) {
        for (EditField* field : { m_quantity, m_price, m_note })
            connect(field, &EditField::edited, this, owner.markDirty);
    }

    column()->addWidget(horizontalRule());
    auto* heading = new QHBoxLayout;
    QLabel* headingText = plainTextLabel(QStringLiteral("Infos Supplémentaires"));
    QFont bold = headingText->font();
    bold.setBold(true);
    headingText->setFont(bold);
    heading->addWidget(headingText, 1);
    m_addEntry = smallButton(AppIcon::Symbol::add, LookInk::readableOf(FixedPalette::blueAccent()),
        20, QStringLiteral("Ajouter une info"), nullptr);
    connect(m_addEntry, &QPushButton::clicked, this, &ProductLineDialog::_addEntry);
    heading->addWidget(m_addEntry);
    column()->addLayout(heading);
    m_entryLayout->setContentsMargins(0, 0, 0, 0);
    QFont italic = m_noEntry->font();
    italic.setItalic(true);
    m_noEntry->setFont(italic);
    column()->addWidget(m_noEntry);
    column()->addWidget(m_entryRows);
    _renderEntries();
    applyLook();
}

// Ties the line to its owner through resource and idResource. The entries inside a line point to
// the line's own id instead, which result() sets.
ItemResource ProductLineDialog::newLine(const SubRecordOwner& owner)
{
    ItemResource line = NewRowStamp::forOwner(owner).newRow<ItemResource>();
    line.resource = owner.resource;
    line.idResource = owner.id;
    return line;
}

// "12,5" and " 12.5 " both give 12.5, whereas "1,234.5" becomes "1.234.5" and gives none, so
// thousands separators are not accepted. An empty text gives none too.
std::optional<double> ProductLineDialog::readPrice(const QString& text)
{
    QString decimal = text;
    decimal.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = decimal.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// "3" gives 3; "2.5", an empty text and a number outside the range of int give none.
std::optional<int> ProductLineDialog::readQuantity(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

void ProductLineDialog::_chooseProduct(int index)
{
    // An index out of range yields a null pointer, and the cast of null or of another entity type
    // is null as well, so both cases leave the current choice untouched.
    const auto* item = dynamic_cast<const Item*>(m_search->results().value(index).get());
    if (!item)
        return;
    m_chosenId = item->id;
    m_chosenName = item->name;
    m_searchField->setText(item->name.value_or(QString()));
    // Only a new line takes over the product's selling price; changing the product of an existing
    // line keeps the price in the field.
    if (m_isNew)
        m_price->setText(lineTwoDecimals(item->priceUnitSell));
    // Last: the item lives in the results.
    m_search->clearResults();
    m_searchBox->setClearable(true);
}

// Resetting the id makes mayAccept refuse the dialog until another product is picked. Quantity,
// price and note keep their texts.
void ProductLineDialog::_clearProduct()
{
    m_chosenId.reset();
    m_chosenName.reset();
    m_searchField->clear();
    m_search->clearResults();
    m_searchBox->setClearable(false);
}

void ProductLineDialog::_renderFavourite()
{
    if (m_favourite)
        InkKeeper::keepSymbol(m_favouriteButton, AppIcon::Symbol::starFilled,
            LookInk::readableOf(FixedPalette::amber()), 22);
    else
        InkKeeper::keepSymbol(
            m_favouriteButton, AppIcon::Symbol::starOutline, LookInk::dimmed(54), 22);
}

// Rebuilds the list from m_entries after a change. Entries marked deleted stay in m_entries, so
// that result() still returns them, but get no row.
void ProductLineDialog::_renderEntries()
{
    // Read before the lists are cleared, so that a change far down does not shrink the list back
    // to one batch: with 80 rows built and one entry removed, up to 80 are built again.
    const qsizetype built = m_entryEdits.size();
    while (QLayoutItem* item = m_entryLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // The buttons were deleted along with their rows, so these pointers must go. The size of
    // m_entryEdits is also the count of built rows, and emptying it makes _buildEntriesUpTo start
    // again at the first row.
    m_entryEdits.clear();
    m_entryRemoves.clear();
    m_listedEntries.clear();
    for (int index = 0; index < m_entries.size(); ++index) {
        if (m_entries[index].isDeleted.value_or(0) != 1)
            m_listedEntries.append(index);
    }
    _buildEntriesUpTo(std::max<qsizetype>(built, entryBatchSize));
    m_noEntry->setVisible(m_listedEntries.isEmpty());
    applyLook();
}

// Only appends: rows already built are left alone, and a count beyond the listed entries is cut to
// their number. Calling it with a count already reached builds nothing.
void ProductLineDialog::_buildEntriesUpTo(qsizetype count)
{
    const qsizetype wanted = std::min(count, m_listedEntries.size());
    for (qsizetype shown = m_entryEdits.size(); shown < wanted; ++shown) {
        // `shown` is the row's position, `index` the entry's place in m_entries. With entry 1 of
        // 0, 1, 2 marked deleted, the second row stands for entry 2.
        const int index = m_listedEntries.at(shown);
        const ExtraInfo& entry = m_entries[index];
        auto* row = new QWidget;
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 2, 0, 2);
        auto* texts = new QVBoxLayout;
        QLabel* title = plainTextLabel(
            Helper::getTraductionIn(entry.description.value_or(QString()), m_language));
        QString subtitle = entry.value.value_or(QString()) + QLatin1Char(' ');
        if (entry.date)
            subtitle
                += QLatin1Char('(') + Helper::getStringFromDatetime(entry.date) + QLatin1Char(')');
        texts->addWidget(title);
        texts->addWidget(plainTextLabel(subtitle));
        layout->addLayout(texts, 1);
        QPushButton* edit
            = smallButton(AppIcon::Symbol::pencil, LookInk::dimmed(54), 16, QString(), row);
        QPushButton* remove = smallButton(AppIcon::Symbol::deleteBin,
            LookInk::readableOf(FixedPalette::redAccent()), 16, QString(), row);
        layout->addWidget(edit);
        layout->addWidget(remove);
        // The handlers capture the index in m_entries, which stays right only because every change
        // to that list is followed by _renderEntries, which replaces the rows and their handlers.
        connect(edit, &QPushButton::clicked, this, [this, index] { _editEntryAt(index); });
        connect(remove, &QPushButton::clicked, this, [this, index] { removeEntry(index); });
        m_entryLayout->addWidget(row);
        // A batch built on scrolling is not followed by applyLook, unlike one built from
        // _renderEntries, so each row gets its look here.
        applyRecordLook(row);
        // A row built later still comes, for Tab, right after the row above it.
        if (shown > 0)
            LazyBatches::chainAfter(m_entryRemoves.at(shown - 1), { row });
        m_entryEdits.append(edit);
        m_entryRemoves.append(remove);
    }
    // Moves the mark to the bin of the newest last row, the last control in it; null when no entry
    // is listed.
    m_entryBatches->setLastItem(m_entryRemoves.isEmpty() ? nullptr : m_entryRemoves.last());
}

// The entry is taken by value, so the coroutine owns it while suspended. A new one is stamped for
// the owner and given the owner's resource for product entries before the sub-dialog opens.
QCoro::Task<std::optional<ExtraInfo>> ProductLineDialog::editEntry(std::optional<ExtraInfo> entry)
{
    const bool isNew = !entry;
    ExtraInfo base;
    if (entry) {
        base = *entry;
    } else {
        base = NewRowStamp::forOwner(m_owner).newRow<ExtraInfo>();
        base.resource = m_owner.productEntryResource;
    }
    // The reference data is fetched at each opening, so the sub-dialog works with what is loaded
    // at that moment.
    auto* dialog
        = new ExtraInfoDialog(entryKind(), base, isNew, m_referenceData(), m_language, this);
    // The dialog is a child of this one and could be destroyed during the wait; the guarded
    // pointer then turns null and the outcome counts as a cancel.
    const QPointer<ExtraInfoDialog> open(dialog);
    const int outcome = co_await openAndAwaitResult(dialog);
    if (outcome != QDialog::Accepted || !open)
        co_return std::nullopt;
    co_return open->result();
}

void ProductLineDialog::_editEntryAt(int index)
{
    runFor(
        this, editEntry(m_entries.value(index)),
        [this, index](std::optional<ExtraInfo> edited) {
            // The index was captured before the wait, so it is checked against the list as it is
            // now.
            if (!edited || index >= m_entries.size())
                return;
            m_entries.replace(index, *edited);
            _renderEntries();
        },
        QStringLiteral("ProductLineDialog::editEntry"));
}

void ProductLineDialog::_addEntry()
{
    runFor(
        this, editEntry(std::nullopt),
        [this](std::optional<ExtraInfo> added) {
            if (!added)
                return;
            m_entries.append(*added);
            _renderEntries();
        },
        QStringLiteral("ProductLineDialog::addEntry"));
}

void ProductLineDialog::removeEntry(int index)
{
    if (index < 0 || index >= m_entries.size())
        return;
    const ExtraInfo& entry = m_entries[index];
    // A missing, zero or negative id counts as never stored.
    if (entry.id.value_or(0) <= 0) {
        m_entries.removeAt(index);
    } else {
        // Changed on a copy that then replaces the entry at the same index, so the indexes of the
        // other entries do not move.
        ExtraInfo removed = entry;
        removed.isDeleted = 1;
        removed.updateDate = QDateTime::currentDateTime();
        m_entries.replace(index, removed);
    }
    _renderEntries();
}

// Checks product, quantity and price in that order and reports only the first that fails. Once it
// passes, the fallback values in result() are not needed.
bool ProductLineDialog::mayAccept()
{
    if (!m_chosenId) {
        Helper::showToaster(
            ToasterColor::orange, QStringLiteral("Veuillez sélectionner un produit"));
        return false;
    }
    if (!readQuantity(m_quantity->text())) {
        Helper::showToaster(
            ToasterColor::orange, QStringLiteral("La quantité doit être un nombre entier"));
        return false;
    }
    if (!readPrice(m_price->text())) {
        Helper::showToaster(
            ToasterColor::orange, QStringLiteral("Le prix unitaire doit être un nombre"));
        return false;
    }
    return true;
}

// Compares the entries with those the line opened with through their JSON. std::equal with both
// ends given also reports lists of different lengths as unequal. An entry without a positive id
// that is added and then removed leaves no difference.
bool ProductLineDialog::hasTypedWork() const
{
    const QList<ExtraInfo> opened = m_line.lstExtraInfo.value_or(QList<ExtraInfo>());
    const auto same = [](const ExtraInfo& one, const ExtraInfo& other) {
        return one.toJson() == other.toJson();
    };
    return SubRecordDialog::hasTypedWork() || m_favourite != (m_isNew || m_line.tickler == 1)
        || !std::equal(m_entries.cbegin(), m_entries.cend(), opened.cbegin(), opened.cend(), same);
}

// Starts from a copy of m_line, so the fields this dialog does not edit pass through unchanged.
ItemResource ProductLineDialog::result() const
{
    const QDateTime now = QDateTime::currentDateTime();
    const double price = readPrice(m_price->text()).value_or(0.0);
    const int quantity = readQuantity(m_quantity->text()).value_or(1);
    QList<ExtraInfo> entries;
    // Stamps a copy of each entry, including those marked deleted, with the line's id, the owner's
    // client and one common time. The line's id is 0 when it has none yet. m_entries itself stays
    // as it was.
    for (ExtraInfo entry : m_entries) {
        entry.idResource = m_line.id.value_or(0);
        entry.resource = m_owner.productEntryResource;
        entry.idClient = m_owner.idClient;
        entry.updateDate = now;
        entries.append(entry);
    }
    ItemResource line = m_line;
    line.description = m_note->text();
    line.idItem = m_chosenId;
    if (m_chosenName)
        line.itemName = m_chosenName;
    line.lstExtraInfo = entries;
    line.quantity = quantity;
    line.price = price;
    // Computed from the same parsed values that were just stored, so total, quantity and price
    // agree.
    line.total = ItemResource::totalOf(quantity, price);
    if (m_owner.displayName)
        line.resourceName = m_owner.displayName;
    line.tickler = m_favourite ? 1 : 0;
    line.updateDate = now;
    return line;
}
