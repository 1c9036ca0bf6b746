#pragma once

#include "json_reading.h"

#include <string>

namespace testserver {

// Today's date in local time, "yyyy-MM-dd", as the demo rows write it.
std::string demoToday();

// `fields` as a row of the demo tenant (tenant 1) with `id`: active, created and updated this
// morning by user 1.
Json demoTenantRow(int id, Json fields);

// Standard Base64 of `bytes`, as the demo rows store pictures, notes and documents.
std::string demoBase64(const std::string& bytes);

} // namespace testserver
