/*
 * Keeps the disk files of the entries to encrypt open ahead of their turn. A plain write hands the
 * line to a ContentReadAhead; a compressed write keeps its own deque of open files queued on the
 * compression. The caller gets a file with take or openAtTurn, calls extend to open the next ones,
 * and then finish after its turn. Both lines are dropped whenever the entry asked for is not the
 * one first in line.
 */
#include "archive/write/FileReadAhead.h"

#include "archive/write/NameRecordSource.h"
#include "archive/write/ParallelCompression.h"
#include "list/SelectionEntry.h"
#include "platform/FaultInjection.h"

namespace zorv {

namespace {

bool isEncryptedFromDisk(const SelectionEntry& entry)
{
    return isFileKind(entry.kind()) && (entry.state() == kStateOverwrite || entry.state() == kStateSelected);
}

bool getsFreshFolderRecord(const SelectionEntry& entry)
{
    return isFolderKind(entry.kind()) && IsWrittenEntry(entry);
}

} // namespace

void FileReadAhead::setCompressed(bool compressed, bool foldersAhead)
{
    // The files of the previous write are dropped before the mode changes.
    drop();
    m_compressed = compressed;
    // folderFacts dereferences take's result, and only the plain line is sure to hold a folder.
    m_foldersAhead = foldersAhead && !compressed;
    m_content.reset();
    if (!compressed)
        m_content = std::make_unique<ContentReadAhead>(!fileOperationsWatched());
}

bool FileReadAhead::openAndQueue(Ahead& ahead)
{
    OpenSource(ahead, ahead.entry->path());
    // A file that will not open, has no facts or has a negative size is never queued on the
    // compression.
    if (ahead.openError || !ahead.facts || ahead.facts->size < 0)
        return false;
    return m_compression.queueFile(ahead.file, ahead.facts->size);
}

FileReadAhead::Ahead* FileReadAhead::take(const SelectionEntry& entry)
{
    if (m_content) {
        if (m_content->first() != &entry) {
            // When the entry is not first in line, the line starts again with it, so front()
            // always has this file.
            m_content->clear();
            m_content->queue(entry);
        }
        return &m_content->front();
    }
    if (!m_line.empty() && m_line.front().entry == &entry)
        return &m_line.front();
    // Everything ahead is dropped and null is returned, so the caller opens the file at its turn.
    drop();
    return nullptr;
}

FileReadAhead::Ahead& FileReadAhead::openAtTurn(const SelectionEntry& entry)
{
    drop();
    Ahead& ahead = m_line.emplace_back();
    ahead.entry = &entry;
    OpenSource(ahead, entry.path());
    // A failure to queue shows again when the file begins, and is reported there.
    if (m_compressed && !ahead.openError && ahead.facts && ahead.facts->size >= 0)
        (void)m_compression.queueFile(ahead.file, ahead.facts->size);
    return ahead;
}

Result<FileFacts> FileReadAhead::folderFacts(const SelectionEntry& folder)
{
    if (!m_foldersAhead)
        return ReadFolderFacts(folder.path());
    const Result<FileFacts> facts = take(folder)->facts;
    // The folder leaves the line like a file, and the line is topped up past it.
    extend();
    finish();
    return facts;
}

void FileReadAhead::extend()
{
    if (m_content)
        extendPlain();
    else if (m_compressed)
        extendCompressed();
}

void FileReadAhead::extendPlain()
{
    const SelectionEntry* last = m_content->last();
    if (last == nullptr)
        return;
    for (const SelectionEntry* entry = last->next(); entry != nullptr && !m_content->full(); entry = entry->next()) {
        if (isEncryptedFromDisk(*entry) || (m_foldersAhead && getsFreshFolderRecord(*entry)))
            m_content->queue(*entry);
    }
}

void FileReadAhead::extendCompressed()
{
    if (m_line.empty() || m_blocked != nullptr)
        return;
    for (const SelectionEntry* entry = m_line.back().entry->next(); entry != nullptr; entry = entry->next()) {
        // The check runs before each open, so with 64 files in line one more is opened: at most 65
        // are held.
        if (m_line.size() > kMaxFilesAhead || m_bytesAhead >= kMaxBytesAhead)
            return;
        if (!isEncryptedFromDisk(*entry))
            continue;
        // Opened in its place in line: the compression keeps the file's address.
        Ahead& ahead = m_line.emplace_back();
        ahead.entry = entry;
        if (!openAndQueue(ahead)) {
            m_line.pop_back();
            // Extending stops at this entry until drop clears the block.
            m_blocked = entry;
            return;
        }
        m_bytesAhead += ahead.facts->size;
    }
}

void FileReadAhead::finish()
{
    if (m_content) {
        if (!m_content->empty())
            m_content->popFront();
        return;
    }
    if (m_line.empty())
        return;
    (void)m_line.front().file.close();
    m_line.pop_front();
    if (!m_line.empty())
        m_bytesAhead -= m_line.front().facts->size;
}

void FileReadAhead::drop()
{
    if (m_content)
        m_content->clear();
    if (m_compressed)
        m_compression.reset();
    m_line.clear();
    m_bytesAhead = 0;
    m_blocked = nullptr;
}

} // namespace zorv
