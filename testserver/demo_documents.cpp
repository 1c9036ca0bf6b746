/*
 * Builds a PDF and a PNG byte by byte in memory and inserts them, with a text and some log rows,
 * into the server's RowStore for tenant 1. The builders return raw bytes in a std::string, and
 * documentRow passes them through demoBase64 so that they fit in a JSON row. Dates are counted
 * back from the current day, so the rows look recent whenever they are seeded. Row ids are fixed,
 * and neither seeding function looks for rows already present.
 */
#include "demo_documents.h"

#include "demo_rows.h"
#include "test_server.h"

#include <zlib.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

namespace testserver {

namespace {
constexpr int demoDocumentsTenant = 1;

// Shifts the clock in steps of 86400 seconds and keeps only the local date; `time` is appended as
// given. With -3 at noon on 2024-05-10 and "10:15:00", the result is "2024-05-07 10:15:00".
std::string demoDocumentsDay(int offsetDays, const char* time)
{
    const std::time_t now = std::time(nullptr) + static_cast<std::time_t>(offsetDays) * 86400;
    std::tm local {};
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return std::string(text) + " " + time;
}

// PNG stores its integers most significant byte first, and the shifts give that order on any host:
// 480 becomes 00 00 01 E0.
void appendBigEndian(std::string& out, std::uint32_t value)
{
    out += static_cast<char>((value >> 24) & 0xFF);
    out += static_cast<char>((value >> 16) & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
    out += static_cast<char>(value & 0xFF);
}

// `type` must hold at least four characters, since four are read whatever its length.
void appendPngChunk(std::string& out, const char* type, const std::string& data)
{
    // The length counts the data alone, without the type or the CRC.
    appendBigEndian(out, static_cast<std::uint32_t>(data.size()));
    // The CRC covers type and data but not the length, so these two are joined before it is
    // computed.
    const std::string typed = std::string(type, 4) + data;
    out += typed;
    const uLong crc
        = crc32(0L, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()));
    appendBigEndian(out, static_cast<std::uint32_t>(crc));
}

Json documentRow(int id, const char* name, const char* description, const char* path,
    const std::string& content, int daysAgo)
{
    const std::string created = demoDocumentsDay(-daysAgo, "10:15:00");
    return { { "id", id }, { "id_client", demoDocumentsTenant }, { "is_deleted", 0 },
        { "create_date", created }, { "update_date", created }, { "userid_create", 1 },
        { "name", name }, { "description", description }, { "note", "" }, { "path", path },
        { "resource", "person" }, { "resource_name", "Sophie Bernard" }, { "id_resource", 10 },
        { "byte_document", demoBase64(content) } };
}
} // namespace

// Objects are numbered by the order of the `object` calls, and the references written in their
// bodies rely on it. Page p, from 0, is object 4 + 2p and its content 5 + 2p, so two pages give
// the kids "4 0 R 6 0 R" and seven objects in all.
std::string demoPdf(int pages)
{
    // The second line's high bytes mark the file as binary, as writers do.
    std::string pdf = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    std::vector<std::size_t> offsets;
    // The offset is pushed first, so offsets.size() is already the number of the object being
    // written.
    auto object = [&](const std::string& body) {
        offsets.push_back(pdf.size());
        pdf += std::to_string(offsets.size()) + " 0 obj\n" + body + "\nendobj\n";
    };
    // 1: catalogue, 2: pages, 3: font, then a page and its content per page.
    std::string kids;
    for (int page = 0; page < pages; ++page)
        kids += std::to_string(4 + 2 * page) + " 0 R ";
    object("<< /Type /Catalog /Pages 2 0 R >>");
    object("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " >>");
    object("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    for (int page = 0; page < pages; ++page) {
        object("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 "
               "3 0 R >> >> /Contents "
            + std::to_string(5 + 2 * page) + " 0 R >>");
        // The text sits in PDF literal strings: a backslash or an unbalanced parenthesis added
        // here would need escaping.
        const std::string text = "BT /F1 22 Tf 60 770 Td (Ordonnance - page "
            + std::to_string(page + 1)
            + ") Tj ET\n"
              "BT /F1 12 Tf 60 730 Td (Patiente : Sophie Bernard) Tj ET\n"
              "BT /F1 12 Tf 60 710 Td (Reeducation lombaire, 10 seances.) Tj ET\n"
              "0.2 0.4 0.8 RG 2 w 60 690 m 535 690 l S\n";
        object("<< /Length " + std::to_string(text.size()) + " >>\nstream\n" + text + "endstream");
    }
    // Taken before the table is appended, because startxref must give the byte where "xref"
    // begins.
    const std::size_t xref = pdf.size();
    // Entry 0 heads the list of free objects, so seven objects make a table of eight entries.
    pdf += "xref\n0 " + std::to_string(offsets.size() + 1) + "\n0000000000 65535 f \n";
    for (const std::size_t offset : offsets) {
        // A cross-reference entry must be exactly 20 bytes, hence the padded digits and the space
        // before the newline.
        char line[24];
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        pdf += line;
    }
    pdf += "trailer\n<< /Size " + std::to_string(offsets.size() + 1)
        + " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

std::string demoPng(int width, int height)
{
    std::string raw;
    for (int y = 0; y < height; ++y) {
        // Each PNG scanline starts with a filter byte; 0 leaves the pixels as they are.
        raw += '\0';
        for (int x = 0; x < width; ++x) {
            const double dx = x - width / 2.0;
            const double dy = y - height / 2.0;
            const bool disc = std::sqrt(dx * dx + dy * dy) < height / 3.0;
            // Multiplying before the integer division keeps the gradient: at width 480, x = 479
            // gives 30 + 179 = 209, which still fits a byte.
            raw += static_cast<char>(disc ? 240 : 30 + 180 * x / width);
            raw += static_cast<char>(disc ? 180 : 80 + 100 * y / height);
            raw += static_cast<char>(disc ? 40 : 200);
        }
    }
    // compressBound gives the worst-case size. compress2 then overwrites packedSize with the bytes
    // really used, and the resize drops the rest.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packedSize, '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
        reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()), 9);
    packed.resize(packedSize);

    std::string png = "\x89PNG\r\n\x1a\n";
    std::string header;
    appendBigEndian(header, static_cast<std::uint32_t>(width));
    appendBigEndian(header, static_cast<std::uint32_t>(height));
    // The explicit length keeps the zero bytes, at which a plain C string would end. The values
    // mean 8 bits per channel and RGB colour, and complete the 13 bytes of IHDR.
    header += std::string("\x08\x02\x00\x00\x00", 5);
    appendPngChunk(png, "IHDR", header);
    appendPngChunk(png, "IDAT", packed);
    appendPngChunk(png, "IEND", std::string());
    return png;
}

void seedDemoDocuments(TestServer& server)
{
    RowStore& store = server.store();
    store.insert("public.document",
        documentRow(1, "Ordonnance kinésithérapie", "Ordonnance du Dr Martin",
            "Ordonnance_kine.pdf", demoPdf(2), 3));
    store.insert("public.document",
        documentRow(2, "Radiographie lombaire", "Cliché de face", "radio_lombaire.png",
            demoPng(480, 320), 10));
    store.insert("public.document",
        documentRow(3, "Compte rendu de séance", "Notes de la première séance", "compte_rendu.txt",
            "Compte rendu de la séance du lundi\n\n"
            "- Douleur lombaire en baisse (4/10).\n"
            "- Exercices de gainage à poursuivre à domicile.\n"
            "- Prochain contrôle dans deux semaines.\n",
            20));
}

void seedDemoActivity(TestServer& server)
{
    struct DemoLog
    {
        const char* action;
        const char* resource;
        const char* key;
        int record;
        const char* name;
        const char* data;
        int daysAgo;
    };
    const DemoLog entries[] = {
        { "READ", "person", "CONTACT", 10, "Sophie Bernard", "Fiche consultée", 0 },
        { "UPDATE", "person", "CONTACT", 10, "Sophie Bernard", "Téléphone mis à jour", 2 },
        { "CREATE", "person", "CASE", 10, "Sophie Bernard", "Note « Suivi lombalgie » créée", 2 },
        { "CREATE", "person", "CONTACT", 10, "Sophie Bernard", "Fiche créée", 90 },
        { "READ", "company", "COMPANY", 2, "Atelier Horizon", "Fiche consultée", 1 },
    };
    // Ids follow the order of the array, not the dates: the oldest entry, 90 days back, gets id 4.
    int id = 1;
    for (const DemoLog& entry : entries) {
        const std::string when = demoDocumentsDay(-entry.daysAgo, "11:20:00");
        // The record number is stored twice, as text in `value` and as a number in `id_resource`.
        server.store().insert("public.log",
            { { "id", id++ }, { "id_client", demoDocumentsTenant }, { "is_deleted", 0 },
                { "create_date", when }, { "update_date", when }, { "userid_create", 1 },
                { "id_user", 1 }, { "action", entry.action }, { "resource", entry.resource },
                { "key", entry.key }, { "value", std::to_string(entry.record) },
                { "data", entry.data }, { "ip", "127.0.0.1" }, { "user_name", "admin" },
                { "id_resource", entry.record }, { "resource_name", entry.name } });
    }
}

} // namespace testserver
