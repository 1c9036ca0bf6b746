// Fuzz target: the reading of a settings text, the same for the settings file and for the text
// of the user's settings row on the server: JsonText, then AppSettings. What the reader accepts,
// the writer writes and the reader reads back unchanged; any failure other than an unreadable
// text is a fault.
#include "data/models/app_settings.h"
#include "data/models/json_text.h"
#include "data/models/read_errors.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::optional<AppSettings> settings;
    try {
        const Json decoded = JsonText::parse(text);
        if (!decoded.is_object())
            return 0;
        settings = AppSettings::fromJson(decoded);
    } catch (const Json::exception&) {
        return 0;
    } catch (const JsonTypeError&) {
        return 0;
    } catch (const FormatError&) {
        return 0;
    }
    const QString written = settings->toJsonText();
    const AppSettings again = AppSettings::fromJson(JsonText::parse(written.toStdString()));
    if (again.toJsonText() != written)
        std::abort();
    return 0;
}
