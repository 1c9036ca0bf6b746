#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <QCoro/QCoroTask>

#include <memory>

class Entity;
class EntityApiService;
class QLineEdit;

// The type-ahead search of an editor's search field: each text the user types is searched
// 500 ms later, only if the field still holds exactly that text and its window is still open,
// so a pause in the typing triggers one search. A text under 3 characters empties the results
// without a request. Each answer that arrives while the window is open replaces the results; a
// failed search only stops the searching flag (the results stay, nothing is told).
class TypeAheadSearch : public QObject
{
    Q_OBJECT
public:
    static constexpr int waitMs = 500;

    // `kind`: "company", "person" or "product". The service outlives the search.
    TypeAheadSearch(QLineEdit* field, QString kind, EntityApiService* service, QObject* parent);

    const QList<std::shared_ptr<Entity>>& results() const { return m_results; }
    bool isSearching() const { return m_searching; }
    void clearResults();

    QCoro::Task<> performSearch(QString text);

signals:
    void resultsChanged();
    void searchingChanged(bool searching);

private:
    bool _isOpen() const;
    void _setSearching(bool searching);

    QPointer<QLineEdit> m_field;
    QString m_kind;
    EntityApiService* m_service;
    QList<std::shared_ptr<Entity>> m_results;
    bool m_searching = false;
};
