#pragma once

#include "data/models/item_resource.h"
#include "presentation/widgets/record/sub_record_dialog.h"
#include "presentation/widgets/record/sub_record_owner.h"

#include <QCoro/QCoroTask>

class EditField;
class EntityApiService;
class LazyBatches;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class ReferenceData;
class SearchField;
class SearchResultList;
class TypeAheadSearch;

// The editor of one product line of an owner ("Ajouter Produit" / "Modifier Produit"): the
// product, found by a type-ahead search; "Quantité", "Prix Unitaire", "Description / Note"; the
// favourite mark beside the title; and the line's information entries, edited in a working list
// that reaches the line only through result(). "Enregistrer" is refused, with an amber message,
// while no product is chosen, while the quantity is not a whole number and while the unit price
// is not a number ("," counts as the decimal point).
class ProductLineDialog : public SubRecordDialog
{
    Q_OBJECT
public:
    // A line may carry thousands of entries: their rows are built a batch at a time, the next
    // as the dialog is scrolled or tabbed through to the last row built.
    static constexpr int entryBatchSize = 40;

    // The entries' descriptions are named in `language`.
    ProductLineDialog(const SubRecordOwner& owner, ItemResource line, bool isNew,
        std::function<std::optional<ReferenceData>()> referenceData, QString language,
        EntityApiService* search, QWidget* parent);

    static ItemResource newLine(const SubRecordOwner& owner);
    // A unit price as typed: "," read as "."; none for a text that is not a finite number.
    static std::optional<double> readPrice(const QString& text);
    // A quantity as typed: none for a text that is not a whole number.
    static std::optional<int> readQuantity(const QString& text);

    // The line as edited; only meaningful once mayAccept() let it through.
    ItemResource result() const;

    const QList<ExtraInfo>& workingEntries() const { return m_entries; }
    bool isFavourite() const { return m_favourite; }
    QPushButton* favouriteButton() const { return m_favouriteButton; }
    QLineEdit* searchField() const { return m_searchField; }
    TypeAheadSearch* search() const { return m_search; }
    SearchResultList* resultList() const { return m_results; }
    EditField* quantityField() const { return m_quantity; }
    EditField* priceField() const { return m_price; }
    EditField* noteField() const { return m_note; }
    QPushButton* addEntryButton() const { return m_addEntry; }
    // The rows of the entries shown (not removed): their pencil and bin.
    QList<QPushButton*> entryEditButtons() const { return m_entryEdits; }
    QList<QPushButton*> entryRemoveButtons() const { return m_entryRemoves; }
    QLabel* noEntryLabel() const { return m_noEntry; }

    // The information sub-dialog on `entry` (none: a new entry); completes with the entry as
    // validated, or none when cancelled. Saves nothing.
    QCoro::Task<std::optional<ExtraInfo>> editEntry(std::optional<ExtraInfo> entry);
    // The bin of entry `index` of the working list: an entry never stored is dropped, a stored
    // one marked deleted (sent with the line).
    void removeEntry(int index);

protected:
    bool mayAccept() override;
    // Also the favourite mark and the entries, changed since the dialog opened.
    bool hasTypedWork() const override;

private:
    void _chooseProduct(int index);
    void _clearProduct();
    void _renderFavourite();
    void _renderEntries();
    // Builds the rows of the listed entries up to `count` of them.
    void _buildEntriesUpTo(qsizetype count);
    void _editEntryAt(int index);
    void _addEntry();

    ItemResource m_line;
    bool m_isNew;
    SubRecordOwner m_owner;
    std::function<std::optional<ReferenceData>()> m_referenceData;
    QString m_language;
    QList<ExtraInfo> m_entries;
    std::optional<int> m_chosenId;
    std::optional<QString> m_chosenName;
    bool m_favourite;
    QPushButton* m_favouriteButton;
    SearchField* m_searchBox;
    QLineEdit* m_searchField;
    TypeAheadSearch* m_search;
    SearchResultList* m_results;
    EditField* m_quantity;
    EditField* m_price;
    EditField* m_note;
    QPushButton* m_addEntry;
    QWidget* m_entryRows;
    QVBoxLayout* m_entryLayout;
    QLabel* m_noEntry;
    QList<QPushButton*> m_entryEdits;
    QList<QPushButton*> m_entryRemoves;
    // The indexes in m_entries of the entries listed (those not marked deleted); the first
    // m_entryEdits.size() of them have their row built.
    QList<int> m_listedEntries;
    LazyBatches* m_entryBatches;
};
