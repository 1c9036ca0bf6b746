#pragma once

#include "data/services/bounded_log.h"
#include "presentation/web/message_budget.h"

#include <QObject>
#include <QString>

#include <cstddef>

// The host object that a form page reaches over the web channel. The page's scripts come from the
// server, so what they post is checked before it goes further: only a JSON object within the size
// and nesting limits is passed on, as the text that was posted, and only within the page's budget
// of messages (MessageBudget). Past the budget nothing more is passed on and budgetSpent() is
// emitted, once. What it refuses is logged a few times per kind (BoundedLog).
class FormBridge : public QObject
{
    Q_OBJECT
public:
    // The largest message taken, in UTF-16 units: a page with a few signatures stays far below.
    static constexpr qsizetype maxMessageLength = 32 * 1024 * 1024;

    using QObject::QObject;

    // A new document in the page: its refusals are logged again.
    void startDocument() { m_log.reset(); }

public slots:
    // Called by the page (window.chrome.webview.postMessage).
    void post(const QString& message);

signals:
    void messagePosted(const QString& json);
    // The page has posted past its budget.
    void budgetSpent();

private:
    MessageBudget m_budget;
    BoundedLog m_log;
};
