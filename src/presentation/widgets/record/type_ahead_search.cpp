#include "presentation/widgets/record/type_ahead_search.h"

#include "data/models/entity.h"
#include "data/services/detached_task.h"
#include "data/services/entity_api_service.h"

#include <QLineEdit>
#include <QTimer>

TypeAheadSearch::TypeAheadSearch(
    QLineEdit* field, QString kind, EntityApiService* service, QObject* parent)
    : QObject(parent)
    , m_field(field)
    , m_kind(std::move(kind))
    , m_service(service)
{
    connect(field, &QLineEdit::textEdited, this, [this](const QString& text) {
        QTimer::singleShot(waitMs, this, [this, text] {
            if (m_field && m_field->text() == text && _isOpen())
                runDetached(performSearch(text), QStringLiteral("TypeAheadSearch::search"));
        });
    });
}

void TypeAheadSearch::clearResults()
{
    m_results.clear();
    emit resultsChanged();
}

QCoro::Task<> TypeAheadSearch::performSearch(QString text)
{
    if (text.size() < 3) {
        clearResults();
        co_return;
    }
    const QPointer<TypeAheadSearch> self(this);
    _setSearching(true);
    try {
        QList<std::shared_ptr<Entity>> found = co_await m_service->searchEntity(text, m_kind);
        if (!self || !self->_isOpen())
            co_return;
        self->m_results = std::move(found);
        self->_setSearching(false);
        emit self->resultsChanged();
    } catch (const std::exception&) {
        if (self && self->_isOpen())
            self->_setSearching(false);
    }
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
