#include "presentation/kit/text_resource_gate.h"

#include "presentation/kit/safe_text_document.h"

#include <QImage>
#include <QTextDocument>
#include <QUrl>

namespace {

bool isShipped(const QUrl& address)
{
    if (address.scheme().compare(QLatin1String("qrc"), Qt::CaseInsensitive) == 0)
        return true;
    return address.scheme().isEmpty() && address.path().startsWith(QLatin1String(":/"));
}

// A valid picture that draws nothing: a null answer would make the image drawing read the
// address as a file name.
QImage nothing()
{
    QImage empty(1, 1, QImage::Format_ARGB32);
    empty.fill(Qt::transparent);
    return empty;
}

} // namespace

void TextResourceGate::install()
{
    QTextDocument::setDefaultResourceProvider(&TextResourceGate::answer);
}

QVariant TextResourceGate::answer(const QUrl& address)
{
    if (isShipped(address))
        return {};
    const QImage picture = SafeTextDocument::inlinePicture(address);
    if (!picture.isNull())
        return picture;
    return nothing();
}
