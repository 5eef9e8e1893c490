#include "keys/files/SavedKeysList.h"

#include <cerrno>

#include "platform/FileAttributes.h"
#include "platform/Paths.h"
#include "platform/SecureWipe.h"

namespace zorv {

namespace {
constexpr std::string_view kLineEnd = "\r\n";
}

SavedKeysList::SavedKeysList()
{
    const Result<std::string> folder = configFolder();
    m_hasFolder = folder.ok();
    m_path = (m_hasFolder ? folder.value() : std::string()) + std::string(kSavedKeysFileName);
}

SavedKeysList::~SavedKeysList()
{
    close();
}

std::error_code SavedKeysList::open()
{
    if (!m_hasFolder)
        return std::make_error_code(std::errc::no_such_file_or_directory);
    const Result<std::int32_t> attributes = readAttributes(m_path);
    if (attributes.ok() && (attributes.value() & kProtectiveAttributes) != 0)
        (void)clearProtectiveAttributes(m_path); // the open below reports what still stands in the way
    // The names of key files tell where keys lie: for the owner's eyes only.
    return m_file.open(m_path, OpenMode::Append, LinkPolicy::Follow, NewFileAccess::OwnerOnly);
}

std::error_code SavedKeysList::append(std::string_view fileName)
{
    std::string line;
    const WipeOnExit wipeLine(line);
    line.reserve(fileName.size() + kLineEnd.size());
    line.append(fileName).append(kLineEnd);
    return m_file.write(line.data(), line.size());
}

void SavedKeysList::close()
{
    if (m_file.isOpen())
        (void)m_file.close();
}

} // namespace zorv
