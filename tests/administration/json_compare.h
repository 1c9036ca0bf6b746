#pragma once

#include "data/models/json.h"

#include <QString>
#include <QTest>

#include <nlohmann/json.hpp>

// Compares a JSON value with an expected one by their texts, so that a failure shows both.
#define COMPARE_JSON(actual, ...)                                                                  \
    QCOMPARE(QString::fromStdString(Json(actual).dump()),                                          \
        QString::fromStdString(Json(__VA_ARGS__).dump()))
