#pragma once

#include "data/models/contact.h"
#include "data/models/rdv_contact.h"
#include "data/models/user.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>

#include <optional>

// What the appointment dialog edits: the appointment's place, status, date, start, duration,
// type, priority, flags, texts, product and participants. Chosen names stay as they are even
// when the reference data no longer list them.
struct RdvFormState
{
    QDate date;
    QTime start;
    // Minutes.
    int duration = 0;
    // Minutes added or taken by the duration buttons.
    int step = 15;
    QString reason;
    QString note;
    QList<Contact> clients;
    QList<User> professionals;
    // Every participant row of the edited appointment, deleted ones included.
    QList<RdvContact> rows;
    std::optional<QString> site;
    std::optional<QString> room;
    std::optional<QString> status;
    std::optional<QString> type;
    std::optional<QString> product;
    QString priority = QStringLiteral("Normal");
    bool urgent = false;
    bool confidential = false;
};
