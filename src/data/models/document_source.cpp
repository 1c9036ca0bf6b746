/*
 * Decides where a document's content comes from and builds the address to fetch it, without
 * fetching anything. choose tries the row's bytes, then the path, whose extension must name a kind
 * the viewer shows before its form decides between web address and file API. mayCarryToken stands
 * apart from that choice and has to be asked about the final URL.
 */
#include "data/models/document_source.h"

#include "data/models/document.h"

#include <QRegularExpression>

namespace DocumentSources {

namespace {
// Lower case with its dot, the form in which DocumentContent::extension returns it.
const QString pdfExtension = QStringLiteral(".pdf");

// The kind that a path's extension names, when the viewer can show it.
std::optional<DocumentContent::Kind> kindOfExtension(const QString& extension)
{
    if (extension == pdfExtension)
        return DocumentContent::Kind::pdf;
    if (DocumentContent::isPictureExtension(extension))
        return DocumentContent::Kind::picture;
    return std::nullopt;
}
} // namespace

QString docHostSetting()
{
    return QStringLiteral("doc_host");
}

QString defaultDocHost()
{
    return QStringLiteral("docs.aumira.local");
}

QString encodeQueryComponent(const QString& text)
{
    static const char hex[] = "0123456789ABCDEF";
    QString encoded;
    for (const char byte : text.toUtf8()) {
        // Unsigned, so that the shift below gives an index from 0 to 15 even for bytes above 127.
        const auto value = static_cast<unsigned char>(byte);
        if ((value >= 'a' && value <= 'z') || (value >= 'A' && value <= 'Z')
            || (value >= '0' && value <= '9') || value == '-' || value == '.' || value == '_'
            || value == '~') {
            encoded += QLatin1Char(byte);
        } else if (value == ' ') {
            encoded += QLatin1Char('+');
        } else {
            // One "%XX" for each UTF-8 byte: "é" is C3 A9 and becomes "%C3%A9"; a "/" becomes
            // "%2F".
            encoded += QLatin1Char('%');
            encoded += QLatin1Char(hex[value >> 4]);
            encoded += QLatin1Char(hex[value & 15]);
        }
    }
    return encoded;
}

QString fileApiAddress(const QString& docHost, const QString& path)
{
    const QString scheme
        = docHost.startsWith(QStringLiteral("http")) ? QString() : QStringLiteral("https://");
    return scheme + docHost + QStringLiteral("/quorvel/api/file?path=")
        + encodeQueryComponent(path);
}

bool mayCarryToken(const QUrl& url)
{
    if (!url.isValid())
        return false;
    if (url.scheme() == QStringLiteral("https"))
        return true;
    // The loopback exception holds for http alone: any scheme other than http and https is
    // refused, even for localhost.
    if (url.scheme() != QStringLiteral("http"))
        return false;
    // The anchors make the whole host match, so "127.0.0.1.example.com" is not taken for loopback.
    static const QRegularExpression loopbackV4(
        QStringLiteral(R"(^127\.\d{1,3}\.\d{1,3}\.\d{1,3}$)"));
    const QString host = url.host().toLower();
    return host == QStringLiteral("localhost") || host == QStringLiteral("::1")
        || loopbackV4.match(host).hasMatch();
}

DocumentSource choose(const Document& document, const QString& docHost)
{
    // Bytes that are present but empty count as absent, and the path is tried instead.
    if (document.byteDocument && !document.byteDocument->isEmpty())
        return { DocumentSource::Origin::content,
            DocumentContent::recognise(*document.byteDocument), QString() };
    const QString path = document.path.value_or(QString());
    if (path.isEmpty())
        return {};
    const std::optional<DocumentContent::Kind> kind
        = kindOfExtension(DocumentContent::extension(path));
    if (!kind)
        return {};
    if (path.startsWith(QStringLiteral("http")))
        return { DocumentSource::Origin::webAddress, *kind, path };
    return { DocumentSource::Origin::fileApi, *kind, fileApiAddress(docHost, path) };
}

} // namespace DocumentSources
