/*
 * Small helpers that stamp and encode demo rows, with dates taken from the machine's clock at the
 * moment of the call.
 */
#include "demo_rows.h"

#include <openssl/evp.h>

#include <ctime>

namespace testserver {

std::string demoToday()
{
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

Json demoTenantRow(int id, Json fields)
{
    fields["id"] = id;
    fields["id_client"] = 1;
    fields["is_deleted"] = 0;
    fields["userid_create"] = 1;
    fields["create_date"] = demoToday() + " 08:00:00";
    fields["update_date"] = demoToday() + " 08:00:00";
    return fields;
}

std::string demoBase64(const std::string& bytes)
{
    // Four characters for every three bytes begun: 4 bytes give 4 * (6 / 3) = 8. The encoder also
    // writes a closing zero, which lands on the string's own terminator.
    std::string text(4 * ((bytes.size() + 2) / 3), '\0');
    EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()),
        reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    return text;
}

} // namespace testserver
