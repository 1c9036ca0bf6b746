#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <chrono>
#include <memory>
#include <optional>

class AppContainer;
class BusyIndicator;
class ChoiceBox;
class Entity;
class QLabel;
class QLineEdit;
class QListWidget;
class QToolButton;

// One record chooser of the reminder editor: the kind of record ("person", "company",
// "product") and a search field that lists the records of that kind whose text holds what was
// typed, once the typing has paused; a tap on one chooses it, as Enter does on the current one
// (PickerListKeys), and the clear button forgets it.
// The chooser remembers whether the user changed its record, so that an untouched chooser
// keeps the stored record. A failed search says so under the field, in place of any record found
// before; the next search that answers takes its place.
class EntitySearcher : public QWidget
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds searchPause { 400 };

    EntitySearcher(AppContainer* container, const QString& label,
        const std::optional<QString>& kind, QWidget* parent = nullptr);

    std::optional<QString> kind() const { return m_kind; }
    const std::shared_ptr<Entity>& chosen() const { return m_chosen; }
    // Whether the user cleared the record, changed the kind or chose a record.
    bool touched() const { return m_touched; }
    const QList<std::shared_ptr<Entity>>& found() const { return m_found; }
    bool isSearching() const { return m_searching; }

    ChoiceBox* kindBox() const { return m_kindBox; }
    QLineEdit* searchField() const { return m_search; }
    QListWidget* resultList() const { return m_results; }
    // Shown while the last search failed, with what failed.
    QLabel* failureLabel() const { return m_failure; }
    QToolButton* clearButton() const { return m_clear; }

    // Chooses the record found at `row`, as a tap on it does.
    void chooseFound(int row);
    // Reads the stored record `id` of the chooser's kind; when it exists and the chooser is
    // still there, it becomes the chosen record (the user has touched nothing).
    void _fetchInitialEntity(int id);
    // Lists the records of `kind` holding `text`; fewer than 3 characters or no kind empties
    // the list without asking the server. A failure empties the list and says what failed; a
    // refused session also raises the session announcement.
    QCoro::Task<> _performSearch(QString text, std::optional<QString> kind);

private:
    void _kindChosen(const QVariant& value);
    void _textEdited(const QString& text);
    void _clear();
    void _setChosen(std::shared_ptr<Entity> record);
    void _setFound(QList<std::shared_ptr<Entity>> records);
    void _setSearching(bool searching);
    void _setFailure(const QString& text);
    void _refreshField();

    AppContainer* m_container;
    std::optional<QString> m_kind;
    std::shared_ptr<Entity> m_chosen;
    bool m_touched = false;
    QList<std::shared_ptr<Entity>> m_found;
    bool m_searching = false;
    ChoiceBox* m_kindBox;
    QLineEdit* m_search;
    QToolButton* m_clear;
    BusyIndicator* m_spinner;
    QListWidget* m_results;
    QLabel* m_failure;
};
