#pragma once

#include "data/providers/notifier_base.h"

#include <QHash>
#include <QString>

#include <optional>

// What the user typed in fields that a reload also fills, kept apart from what the server holds,
// one text a key (a day's message, say). A reload shows the server's text only where no typed
// text is pending, so that neither a reload nor a failed save takes typed work away; the field
// says that its text is not saved while it is pending. A confirmed save, or typing the stored
// text back, ends it.
class DraftTexts : public NotifierBase
{
    Q_OBJECT
public:
    using NotifierBase::NotifierBase;

    // The typed text of `key` not saved yet; none when nothing is pending.
    std::optional<QString> pending(const QString& key) const;
    // The text to show for `key`: the pending text, else `stored`.
    QString shown(const QString& key, const QString& stored) const;
    // The user typed `text` in the field of `key`, whose server text is `stored`: pending unless
    // it is that text.
    void type(const QString& key, const QString& text, const QString& stored);
    // The server confirmed the save of `key`: nothing pending.
    void saved(const QString& key);

private:
    QHash<QString, QString> m_pending;
};
