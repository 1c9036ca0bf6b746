/*
 * Makes each action's key from a fresh random UUID, and derives a part's key by appending a slash
 * and its name.
 */
#include "data/services/write_key.h"

#include <QUrl>
#include <QUuid>

WriteKey::WriteKey()
    : m_value(QUuid::createUuid().toByteArray(QUuid::WithoutBraces))
{ }

WriteKey::WriteKey(QByteArray value)
    : m_value(std::move(value))
{ }

WriteKey WriteKey::oneOff()
{
    return WriteKey();
}

WriteKey WriteKey::part(const QString& name) const
{
    // The name's own slash is encoded, so "line/2" ends the key as "/line%2F2".
    return WriteKey(m_value + '/' + QUrl::toPercentEncoding(name));
}
