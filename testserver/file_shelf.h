#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

namespace testserver {

// The files of the document server, by tenant and path, as the file API serves them. Safe
// across worker threads.
class FileShelf
{
public:
    void put(std::int64_t tenant, const std::string& path, std::string content);
    // The content of `path` for `tenant`; none for a path the tenant has no file under.
    std::optional<std::string> find(std::int64_t tenant, const std::string& path) const;

private:
    mutable std::mutex m_mutex;
    std::map<std::pair<std::int64_t, std::string>, std::string> m_files;
};

} // namespace testserver
