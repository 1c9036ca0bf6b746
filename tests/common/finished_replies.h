#pragma once

#include "data/services/http_client.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QObject>
#include <QStringList>

// The replies that the run's network manager has handed to the program, by the path they asked
// for: a test waits for the program to have received a reply rather than for a time.
class FinishedReplies : public QObject
{
public:
    explicit FinishedReplies(const NetworkAccess& network)
    {
        connect(network.get(), &QNetworkAccessManager::finished, this,
            [this](QNetworkReply* reply) { m_paths.append(reply->url().path()); });
    }

    // How many replies to a path ending with `path` the program has received so far.
    int count(const QString& path) const
    {
        int found = 0;
        for (const QString& one : m_paths)
            found += one.endsWith(path) ? 1 : 0;
        return found;
    }

private:
    QStringList m_paths;
};
