#include "archive/write/FileReadAhead.h"

#include <utility>

#include "archive/write/ParallelCompression.h"
#include "list/SelectionEntry.h"

namespace zorv {

namespace {

bool isEncryptedFromDisk(const SelectionEntry& entry)
{
    return isFileKind(entry.kind()) && (entry.state() == kStateOverwrite || entry.state() == kStateSelected);
}

} // namespace

bool FileReadAhead::openAndQueue(Ahead& ahead)
{
    if (ahead.file.open(ahead.entry->path(), OpenMode::Read))
        return false;
    const Result<FileFacts> facts = readFileFacts(ahead.file);
    if (!facts || facts->size < 0)
        return false;
    ahead.facts = *facts;
    return m_compression.queueFile(ahead.file, ahead.facts.size);
}

FileReadAhead::Ahead* FileReadAhead::take(const SelectionEntry& entry)
{
    if (!m_line.empty() && m_line.front().entry == &entry)
        return &m_line.front();
    drop();
    return nullptr;
}

FileReadAhead::Ahead& FileReadAhead::adopt(const SelectionEntry& entry, File&& file, const FileFacts& facts)
{
    drop();
    Ahead& ahead = m_line.emplace_back();
    ahead.entry = &entry;
    ahead.file = std::move(file);
    ahead.facts = facts;
    // A failure here shows again when the file begins, and is reported there.
    if (m_enabled)
        (void)m_compression.queueFile(ahead.file, facts.size);
    return ahead;
}

void FileReadAhead::extend()
{
    if (!m_enabled || m_line.empty() || m_blocked != nullptr)
        return;
    for (const SelectionEntry* entry = m_line.back().entry->next(); entry != nullptr; entry = entry->next()) {
        if (m_line.size() > kMaxFilesAhead || m_bytesAhead >= kMaxBytesAhead)
            return;
        if (!isEncryptedFromDisk(*entry))
            continue;
        // Opened in its place in line: the compression keeps the file's address.
        Ahead& ahead = m_line.emplace_back();
        ahead.entry = entry;
        if (!openAndQueue(ahead)) {
            m_line.pop_back();
            m_blocked = entry;
            return;
        }
        m_bytesAhead += ahead.facts.size;
    }
}

void FileReadAhead::finish()
{
    if (m_line.empty())
        return;
    (void)m_line.front().file.close();
    m_line.pop_front();
    if (!m_line.empty())
        m_bytesAhead -= m_line.front().facts.size;
}

void FileReadAhead::drop()
{
    if (m_enabled)
        m_compression.reset();
    m_line.clear();
    m_bytesAhead = 0;
    m_blocked = nullptr;
}

} // namespace zorv
