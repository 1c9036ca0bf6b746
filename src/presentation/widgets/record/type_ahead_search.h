#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <QCoro/QCoroTask>

#include <memory>

class Entity;
class EntityApiService;
class FailureReporter;
class QLabel;
class QLineEdit;

// The type-ahead search of an editor's search field: each text the user types is searched
// 500 ms later, only if the field still holds exactly that text and its window is still open,
// so a pause in the typing triggers one search. A text under 3 characters empties the results
// without a request. Each answer that arrives while the window is open replaces the results. A
// failed search empties the results and says what failed in failureLabel(), which the editor
// places under its results; a refused session also raises the session announcement through the
// reporter given. The next search that answers, or clearing the results, takes the failure away.
class TypeAheadSearch : public QObject
{
    Q_OBJECT
public:
    static constexpr int waitMs = 500;

    // `kind`: "company", "person" or "product". The service outlives the search.
    TypeAheadSearch(QLineEdit* field, QString kind, EntityApiService* service, QObject* parent);

    const QList<std::shared_ptr<Entity>>& results() const { return m_results; }
    bool isSearching() const { return m_searching; }
    // Where a refused session is told; none tells it nowhere but in failureLabel().
    void setFailureReporter(FailureReporter* reporter);
    // The results emptied and any failure forgotten.
    void clearResults();
    // Hidden unless the last search failed; then it holds "La recherche a échoué." and the
    // failure in the user's words.
    QLabel* failureLabel() const { return m_failure; }

    QCoro::Task<> performSearch(QString text);

signals:
    void resultsChanged();
    void searchingChanged(bool searching);

private:
    bool _isOpen() const;
    void _setSearching(bool searching);
    void _setFailure(const QString& text);

    QPointer<QLineEdit> m_field;
    QString m_kind;
    EntityApiService* m_service;
    QList<std::shared_ptr<Entity>> m_results;
    bool m_searching = false;
    QPointer<QLabel> m_failure;
    QPointer<FailureReporter> m_reporter;
};
