#include "data/services/write_key.h"

#include <QCryptographicHash>
#include <QUrl>
#include <QUuid>

namespace {
QByteArray newKeyText()
{
    return QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
}
} // namespace

WriteKey::WriteKey()
    : m_value(newKeyText())
{ }

WriteKey::WriteKey(QByteArray value)
    : m_value(std::move(value))
{ }

WriteKey WriteKey::part(const QString& name) const
{
    return WriteKey(m_value + '/' + QUrl::toPercentEncoding(name));
}

void WriteKey::renew()
{
    m_value = newKeyText();
}

WriteKey WriteKey::forContent(const QByteArray& content) const
{
    if (content.isEmpty())
        return *this;
    const QByteArray digest = QCryptographicHash::hash(content, QCryptographicHash::Sha256);
    return WriteKey(m_value + '.' + digest.left(8).toHex());
}
