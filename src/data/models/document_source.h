#pragma once

#include "data/models/document_content.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <optional>

class Document;

// Where the viewer finds a document's content and how it shows it, decided once per document.
struct DocumentSource
{
    enum class Origin {
        // The row's own bytes.
        content,
        // The web address that the row's path is; fetched without the session's token, and only
        // when the user asks.
        webAddress,
        // The document server's file API (a path is never read from this workstation); the token
        // goes with it only over a safe address.
        fileApi,
        // Nothing to show: the panel "Impossible d'afficher le document.".
        none,
    };

    Origin origin = Origin::none;
    // How the content is shown; meaningless for Origin::none.
    DocumentContent::Kind kind = DocumentContent::Kind::pdf;
    // The address or the local path to read (empty for content and none).
    QString address;

    bool operator==(const DocumentSource&) const = default;
};

namespace DocumentSources {

// The setting that names the document server, and its value when the settings name none.
QString docHostSetting();
QString defaultDocHost();

// `text` encoded as a query component: letters, digits, "-", ".", "_" and "~" as they are, a
// space as "+", every other character as "%XX" for each byte of its UTF-8 form.
QString encodeQueryComponent(const QString& text);
// The file API address of `path` on `docHost` ("https://" put in front unless the host starts
// with "http").
QString fileApiAddress(const QString& docHost, const QString& path);
// Whether the session's token may go with a request to `url`: only over https, or to this
// machine (loopback) whatever the scheme.
bool mayCarryToken(const QUrl& url);

// The source of `document`: its content when it has at least one byte (recognised from the
// bytes), else its path as a web address, else the file API on `docHost`; pictures and PDF only,
// by the path's extension. A path that names a file of this workstation goes to the file API
// like any other: the row of a colleague never makes the viewer read a local file.
DocumentSource choose(const Document& document, const QString& docHost);

} // namespace DocumentSources
