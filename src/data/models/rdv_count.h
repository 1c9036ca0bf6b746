#pragma once

#include "data/models/json.h"

#include <QDateTime>

// The number of appointments on one date, as the month reply counts them.
class RdvCount
{
public:
    QDateTime dateRdv;
    int nbRdv = 0;

    // "date_rdv" must be a strict ISO-8601 date text and "nb_rdv" a JSON integer.
    // Throws JsonTypeError.
    static RdvCount fromJson(const Json& json);
};
