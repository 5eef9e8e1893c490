#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ArchiveFixture.h"
#include "archive/Extraction.h"
#include "list/EntryList.h"

namespace zorv::test {

// One entry of a test archive as the opened archive's list shows it.
struct ArchivedItem {
    std::string path; // folders end with '/'
    Bytes content;    // files only
    int kind = kKindFile;
    std::int32_t attributes = 32;
    std::int32_t dosDateTime = 0x5A2B6C3D;
};

// A written test archive with its entry list (every entry marked for decryption), an
// extraction engine with its own scripted port, and a pretended drive: local, "EXT4",
// with as much free space as m_freeSpace says.
class ExtractionFixture : public ArchiveFixture {
public:
    ExtractionFixture();

    void makeArchive(const std::vector<ArchivedItem>& items, bool compressed = false,
                     std::int64_t volumeSize = 100'000'000);
    ExtractionOutcome run(ExtractionMode mode, const std::string& chosenFolder = {});

    SelectionEntry* entry(const std::string& path) const { return m_entries.findFirst(path); }
    // Texts of every message the run showed, in order.
    std::vector<std::string> messageTexts() const;
    std::string lastMessage() const;

    std::string m_archive;
    bool m_compressed = false;
    EntryList m_entries;
    DriveInfo m_drive;
    std::int64_t m_freeSpace = 1'000'000'000'000;
    int m_driveQueries = 0;
    unsigned m_readAheadWorkers = RecordReadAhead::defaultWorkerCount();
    ScriptedInteraction m_port;
};

} // namespace zorv::test
