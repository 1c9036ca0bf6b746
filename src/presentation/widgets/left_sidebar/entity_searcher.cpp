/*
 * Lets the user pick a record by kind and text. Typing goes through _textEdited(), which waits for
 * a pause, to _performSearch(), which fills m_found and the list under the field; chooseFound()
 * turns one row into m_chosen and empties the list. While m_chosen is set the field is read-only,
 * so typing a new search needs _clear() first, which a change of kind also runs. m_touched
 * separates the user's changes from the stored record that _fetchInitialEntity() puts in.
 */
#include "presentation/widgets/left_sidebar/entity_searcher.h"

#include "config/themes/fixed_palette.h"
#include "data/models/entity.h"
#include "data/providers/app_container.h"
#include "data/providers/failure_reporter.h"
#include "data/providers/record_providers.h"
#include "data/providers/search_rules.h"
#include "data/services/app_exception.h"
#include "data/services/app_logger.h"
#include "data/services/entity_api_service.h"
#include "data/services/request_failure.h"
#include "data/services/run_for.h"
#include "presentation/kit/busy_indicator.h"
#include "presentation/kit/choice_box.h"
#include "presentation/kit/picker_list_keys.h"
#include "presentation/kit/readable_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// The tallest the list of records found gets.
constexpr int resultsHeight = 150;
constexpr int minimumSearchLength = 3;

QList<ChoiceBox::Item> kinds()
{
    return { { QStringLiteral("Client"), QStringLiteral("person") },
        { QStringLiteral("Compagnie"), QStringLiteral("company") },
        { QStringLiteral("Produit"), QStringLiteral("product") } };
}
} // namespace

EntitySearcher::EntitySearcher(AppContainer* container, const QString& label,
    const std::optional<QString>& kind, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_kind(kind)
    , m_kindBox(new ChoiceBox(QStringLiteral("Type"), this))
    , m_search(new QLineEdit(this))
    , m_clear(new QToolButton(this))
    , m_spinner(new BusyIndicator(this, FixedPalette::grey()))
    , m_results(new QListWidget(this))
    , m_failure(new QLabel(this))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto* caption = new ReadableLabel(label, FixedPalette::grey(), this);
    QFont small = caption->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    caption->setFont(small);
    column->addWidget(caption);

    auto* row = new QHBoxLayout;
    // An invalid QVariant stands for no kind; _kindChosen() turns it back into an empty optional.
    m_kindBox->setItems(kinds(), m_kind ? QVariant(*m_kind) : QVariant());
    row->addWidget(m_kindBox, 2);
    auto* searchColumn = new QVBoxLayout;
    auto* fieldRow = new QHBoxLayout;
    m_search->setPlaceholderText(QStringLiteral("Rechercher..."));
    m_clear->setText(QStringLiteral("✕"));
    m_clear->setToolTip(QStringLiteral("Effacer"));
    m_clear->setAutoRaise(true);
    m_spinner->setFixedSize(18, 18);
    fieldRow->addWidget(m_search, 1);
    fieldRow->addWidget(m_spinner);
    fieldRow->addWidget(m_clear);
    searchColumn->addLayout(fieldRow);
    m_results->setMaximumHeight(resultsHeight);
    searchColumn->addWidget(m_results);
    m_failure->setTextFormat(Qt::PlainText);
    m_failure->setWordWrap(true);
    m_failure->hide();
    searchColumn->addWidget(m_failure);
    row->addLayout(searchColumn, 3);
    column->addLayout(row);

    // Connected after setItems(), so filling the box cannot mark the chooser as touched.
    connect(m_kindBox, &ChoiceBox::chosen, this, &EntitySearcher::_kindChosen);
    // textEdited fires for the user's typing, not for setText() or clear(), so showing a chosen
    // record's name starts no search.
    connect(m_search, &QLineEdit::textEdited, this, &EntitySearcher::_textEdited);
    connect(m_clear, &QToolButton::clicked, this, &EntitySearcher::_clear);
    connect(PickerListKeys::attach(m_search, m_results), &PickerListKeys::picked, this,
        &EntitySearcher::chooseFound);
    _refreshField();
    _setFound({});
}

void EntitySearcher::_kindChosen(const QVariant& value)
{
    m_kind = value.isValid() ? std::optional<QString>(value.toString()) : std::nullopt;
    // A record of the former kind must not stay chosen under the new one, so the record, the text
    // and the results all go.
    _clear();
}

void EntitySearcher::_clear()
{
    m_touched = true;
    m_chosen.reset();
    m_search->clear();
    _setFound({});
    _setFailure({});
    _refreshField();
}

void EntitySearcher::chooseFound(int row)
{
    if (row < 0 || row >= m_found.size())
        return;
    m_touched = true;
    // The record is taken before the list is emptied, since row is an index into m_found; m_chosen
    // then shares ownership and keeps the record alive.
    _setChosen(m_found.at(row));
    _setFound({});
}

void EntitySearcher::_setChosen(std::shared_ptr<Entity> record)
{
    m_chosen = std::move(record);
    m_search->setText(m_chosen ? m_chosen->getFullname() : QString());
    _refreshField();
}

void EntitySearcher::_setFound(QList<std::shared_ptr<Entity>> records)
{
    m_found = std::move(records);
    m_results->clear();
    for (const std::shared_ptr<Entity>& record : m_found)
        m_results->addItem(record->getFullname());
    // As high as its rows, up to 150 pixels (it scrolls beyond).
    if (!m_found.isEmpty())
        m_results->setMaximumHeight(std::min(resultsHeight,
            m_results->sizeHintForRow(0) * int(m_found.size()) + 2 * m_results->frameWidth()));
    m_results->setVisible(!m_found.isEmpty());
}

void EntitySearcher::_setSearching(bool searching)
{
    m_searching = searching;
    _refreshField();
}

void EntitySearcher::_refreshField()
{
    m_search->setReadOnly(m_chosen != nullptr);
    m_clear->setVisible(m_chosen != nullptr);
    // A search still running shows no spinner once a record is chosen.
    m_spinner->setVisible(m_searching && !m_chosen);
}

void EntitySearcher::_textEdited(const QString& text)
{
    // The kind is taken at the keystroke, together with the text. Each edit starts its own timer,
    // and one whose text is no longer in the field does nothing: with "mar" then "mart" typed
    // within 400 ms, only "mart" is searched.
    const std::optional<QString> kind = m_kind;
    QTimer::singleShot(searchPause, this, [this, text, kind] {
        if (m_search->text() == text && !m_chosen)
            runDetached(_performSearch(text, kind), QStringLiteral("EntitySearcher::search"));
    });
}

// Takes its arguments by value, since a reference could dangle while the coroutine is suspended.
QCoro::Task<> EntitySearcher::_performSearch(QString text, std::optional<QString> kind)
{
    if (text.size() < minimumSearchLength || !kind) {
        _setFound({});
        _setFailure({});
        co_return;
    }
    // The widget may be destroyed during the wait, so after co_await the members are reached
    // through self, once it has been tested.
    const QPointer<EntitySearcher> self(this);
    _setSearching(true);
    EntityApiService* service = m_container->records()->entityApiServiceProvider();
    QList<std::shared_ptr<Entity>> records;
    std::optional<RequestFailure> failure;
    try {
        records = co_await service->searchEntity(std::move(text), *kind);
    } catch (const std::exception& error) {
        AppLogger::error(QStringLiteral("Search error: ") + exceptionText(error));
        // records stays empty in this case, so the call below that lists the results empties the
        // list instead.
        failure = RequestFailure::fromException(error);
    }
    if (!self)
        co_return;
    self->_setFound(std::move(records));
    self->_setFailure(failure ? SearchRules::failureText(*failure) : QString());
    self->_setSearching(false);
    // Other failures are shown under the field only.
    if (failure && failure->endsSession())
        self->m_container->failureReporter()->report(
            *failure, QStringLiteral("La recherche a échoué."));
}

void EntitySearcher::_setFailure(const QString& text)
{
    m_failure->setText(text);
    m_failure->setVisible(!text.isEmpty());
}

void EntitySearcher::_fetchInitialEntity(int id)
{
    if (!m_kind || id <= 0)
        return;
    EntityApiService* service = m_container->records()->entityApiServiceProvider();
    runFor(
        this, service->getSimpleEntity(*m_kind, id),
        [this](std::shared_ptr<Entity> record) {
            // An answer that comes after the user changed something is dropped. _setChosen()
            // leaves m_touched alone, so the stored record does not count as a change.
            if (record && !m_touched)
                _setChosen(std::move(record));
        },
        QStringLiteral("ReminderEditorDialog::_fetchInitialEntity"));
}
