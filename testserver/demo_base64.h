#pragma once

#include <string>

namespace testserver {

// Standard Base64 of `bytes`, as the demo rows store pictures, notes and documents.
std::string demoBase64(const std::string& bytes);

} // namespace testserver
