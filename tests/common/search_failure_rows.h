#pragma once

#include "test_server.h"

#include <QString>
#include <QTest>

#include <string>

// The ways in which a search fails, as the tests of every search screen put them to the server,
// with what the screen then says in place of its results. Header-only: only the suites that link
// the test server include it.
namespace SearchFailureRows {

// The columns "status", "body" (empty: the server's own error envelope) and "expected".
inline void add()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("expected");
    QTest::newRow("500") << 500 << QString()
                         << "La recherche a échoué. Le serveur a rencontré une erreur (500).";
    QTest::newRow("403 with a reason")
        << 403 << R"({"success":false,"message":"Recherche réservée aux gestionnaires"})"
        << "La recherche a échoué. Recherche réservée aux gestionnaires";
    QTest::newRow("401") << 401 << QString() << "La recherche a échoué. Votre session a expiré.";
    QTest::newRow("unreadable") << 200 << "<html>proxy</html>"
                                << "La recherche a échoué. La réponse du serveur est illisible.";
}

// Makes the next search at `path` fail as the row says.
inline void script(
    testserver::TestServer& server, const std::string& path, int status, const QString& body)
{
    if (body.isEmpty())
        server.failNext(path, status);
    else
        server.replyNext(path, { status, body.toStdString() });
}

} // namespace SearchFailureRows
