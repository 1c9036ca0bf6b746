/*
 * Waits for a pause in the typing, queries the service and publishes the outcome as results, a
 * failure text and signals. The timer in the constructor starts performSearch(), a coroutine that
 * suspends during the request, so the object and its window are checked again before the answer is
 * stored.
 */
#include "presentation/widgets/record/type_ahead_search.h"

#include "data/models/entity.h"
#include "data/providers/failure_reporter.h"
#include "data/providers/search_rules.h"
#include "data/services/app_exception.h"
#include "data/services/app_logger.h"
#include "data/services/detached_task.h"
#include "data/services/entity_api_service.h"
#include "data/services/request_failure.h"

#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include <optional>

TypeAheadSearch::TypeAheadSearch(
    QLineEdit* field, QString kind, EntityApiService* service, QObject* parent)
    : QObject(parent)
    , m_field(field)
    , m_kind(std::move(kind))
    , m_service(service)
    , m_failure(new QLabel(field))
{
    // The editor moves the label to its place under the results.
    m_failure->setTextFormat(Qt::PlainText);
    m_failure->setWordWrap(true);
    m_failure->hide();
    // textEdited fires for the user's typing, not for setText(). Every edit starts its own timer:
    // if "abc" becomes "abcd" after 200 ms, the first timer finds another text and does nothing,
    // and the second searches.
    connect(field, &QLineEdit::textEdited, this, [this](const QString& text) {
        QTimer::singleShot(waitMs, this, [this, text] {
            if (m_field && m_field->text() == text && _isOpen())
                runDetached(performSearch(text), QStringLiteral("TypeAheadSearch::search"));
        });
    });
}

void TypeAheadSearch::setFailureReporter(FailureReporter* reporter)
{
    m_reporter = reporter;
}

void TypeAheadSearch::clearResults()
{
    m_results.clear();
    _setFailure({});
    emit resultsChanged();
}

// The text is taken by value because the coroutine outlives the caller's string once it suspends.
QCoro::Task<> TypeAheadSearch::performSearch(QString text)
{
    if (text.size() < 3) {
        clearResults();
        co_return;
    }
    // The search may be destroyed while the request runs, so after the wait members are reached
    // only through this pointer.
    const QPointer<TypeAheadSearch> self(this);
    _setSearching(true);
    QList<std::shared_ptr<Entity>> found;
    std::optional<RequestFailure> failure;
    try {
        found = co_await m_service->searchEntity(text, m_kind);
    } catch (const std::exception& error) {
        AppLogger::error(QStringLiteral("TypeAheadSearch: ") + exceptionText(error));
        failure = RequestFailure::fromException(error);
    }
    if (!self || !self->_isOpen())
        co_return;
    // After a failure found is still empty, so the former results go away.
    self->m_results = std::move(found);
    self->_setFailure(failure ? SearchRules::failureText(*failure) : QString());
    self->_setSearching(false);
    emit self->resultsChanged();
    if (failure && failure->endsSession() && self->m_reporter)
        self->m_reporter->report(*failure, QStringLiteral("La recherche a échoué."));
}

void TypeAheadSearch::_setFailure(const QString& text)
{
    // The label belongs to a parent widget and may be deleted before this object.
    if (!m_failure)
        return;
    m_failure->setText(text);
    m_failure->setVisible(!text.isEmpty());
}

bool TypeAheadSearch::_isOpen() const
{
    return m_field && m_field->window()->isVisible();
}

void TypeAheadSearch::_setSearching(bool searching)
{
    if (m_searching == searching)
        return;
    m_searching = searching;
    emit searchingChanged(searching);
}
