#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ArchiveFixture.h"
#include "archive/ArchiveReader.h"
#include "archive/NameRecord.h"
#include "archive/OpenArchiveState.h"
#include "archive/write/ArchiveTrailerWriter.h"
#include "list/EntryList.h"

namespace zorv::test {

// One entry of a complete test archive: a folder record or a file record, and its name record.
struct ArchiveItem {
    int kind = kKindTopFile;
    std::string path;
    Bytes content; // files only
};

struct ArchiveLayout {
    std::vector<ArchiveItem> items;
    std::int64_t volumeSize = 1'000'000'000'000;
    bool compressed = false;
    bool selfDecrypting = false;
    std::string comment;
};

// Where the parts of a written archive ended up.
struct WrittenArchive {
    std::vector<NameRecord> records; // in writing order, with sizes and record offsets
    std::int64_t commentPosition = 0;
    std::int64_t nameBlockPosition = 0;
    std::int64_t totalLength = 0;
    std::int64_t copyLength = 0; // C: one name-block copy
};

// The archive fixture plus what opening needs: an entry list, the reader and the state
// of the open archive, and a writer of complete archives (records, comment, both
// name-block copies, header) built on the engine's own trailer writer.
class OpenFixture : public ArchiveFixture {
public:
    OpenFixture();

    WrittenArchive buildArchive(const std::string& path, const ArchiveLayout& layout);
    // An archive of name records only (their offsets point nowhere): for the name block alone.
    WrittenArchive buildNameOnlyArchive(const std::string& path, const std::vector<NameRecord>& records,
                                        const std::string& comment = {});

    // Reads the archive at path under the fixture key.
    ArchiveReadResult read(const std::string& path, bool interactive, ArchiveReadReport* report = nullptr);

    // The entries on the list as name records, in list order.
    std::vector<NameRecord> listed() const;
    std::vector<std::string> messageTexts() const;

    Bytes m_stub;
    EntryList m_list;
    ArchiveTrailerWriter m_trailer;
    ArchiveReader m_archiveReader;
    OpenArchiveState m_state;

private:
    WrittenArchive finish(const std::string& path, std::vector<NameRecord> records, const std::string& comment);
};

} // namespace zorv::test

namespace zorv {
// Found by argument-dependent lookup, so that gtest can compare and print records.
bool operator==(const NameRecord& a, const NameRecord& b);
void PrintTo(const NameRecord& record, std::ostream* out);
} // namespace zorv
