/*
 * Keeps whole files in memory in one map under a mutex: put replaces what the same tenant and path
 * held, and find returns a copy.
 */
#include "file_shelf.h"

namespace testserver {

void FileShelf::put(std::int64_t tenant, const std::string& path, std::string content)
{
    std::lock_guard lock(m_mutex);
    m_files[{ tenant, path }] = std::move(content);
}

std::optional<std::string> FileShelf::find(std::int64_t tenant, const std::string& path) const
{
    std::lock_guard lock(m_mutex);
    const auto found = m_files.find({ tenant, path });
    if (found == m_files.end())
        return std::nullopt;
    return found->second;
}

} // namespace testserver
