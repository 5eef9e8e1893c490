/*
 * A test fixture that writes complete archives through the engine's own writers and reads them
 * back with ArchiveReader. buildArchive creates a volume and writes one record per item, either a
 * folder record or encrypted content, then adds the file sizes into the folder records. After
 * that, finish writes the comment, the name block and the header, and captures the positions
 * between those steps. read resets the open-archive state before each read. listed and
 * messageTexts turn the resulting entry list and the shown messages into plain values for
 * assertions.
 */
#include "ArchiveBuilder.h"

#include <ostream>

#include "archive/ArchiveOpenFlow.h"
#include "archive/OpenArchiveState.h"
#include "archive/write/NameRecordSource.h"
#include "list/SelectionEntry.h"

namespace zorv::test {

// m_list is declared before m_archiveReader, so the list is already built when the reader takes a
// reference to it; reordering these members would hand the reader an unbuilt list.
OpenFixture::OpenFixture()
    : m_stub(RandomBytes(static_cast<std::size_t>(kStubLength), 77)),
      m_trailer(m_volumes, ArchiveCrypto{m_cipher, m_key, m_vector}, m_buffers, m_interaction),
      m_archiveReader(m_volumes, ArchiveCrypto{m_cipher, m_key, m_vector}, m_buffers, m_interaction, m_list)
{
    m_volumes.setStubSource(StubSource{{}, 0, m_stub});
}

WrittenArchive OpenFixture::finish(const std::string& path, std::vector<NameRecord> records, const std::string& comment)
{
    WrittenArchive written;
    // The positions are read from the shared state after the name block is written and before
    // WriteHeaderAndClose runs.
    EXPECT_EQ(m_trailer.WriteComment(kArchiveSlot, comment, path), TrailerWriteResult::Done);
    VectorNameRecordSource source(records);
    EXPECT_EQ(m_trailer.WriteNameBlock(kArchiveSlot, source, path), TrailerWriteResult::Done);
    written.commentPosition = m_volumes.shared().commentPosition;
    written.nameBlockPosition = m_volumes.shared().nameBlockPosition;
    written.totalLength = m_volumes.VolumeTell(kArchiveSlot);
    // Halves the stretch from the name block's start to the end of the volume. For example, a name
    // block at 1000 with a total length of 1400 gives 200 for one copy.
    written.copyLength = (written.totalLength - written.nameBlockPosition) / 2;
    EXPECT_EQ(m_trailer.WriteHeaderAndClose(kArchiveSlot, path), HeaderWriteResult::Done);
    written.records = std::move(records);
    return written;
}

WrittenArchive OpenFixture::buildArchive(const std::string& path, const ArchiveLayout& layout)
{
    m_volumes.shared().compressed = layout.compressed;
    m_volumes.shared().writingSelfDecrypting = layout.selfDecrypting;
    EXPECT_EQ(m_volumes.VolumeCreate(kArchiveSlot, path, layout.volumeSize), VolumeCreateResult::Ok);
    std::vector<NameRecord> records;
    for (const ArchiveItem& item : layout.items) {
        // The offset is the volume position taken just before the item is written, so it points at
        // the start of that item's record.
        NameRecord record{item.path, item.kind, static_cast<std::int64_t>(item.content.size()),
                          m_volumes.VolumeTell(kArchiveSlot)};
        if (isFolderKind(item.kind)) {
            EXPECT_EQ(m_pipeline.WriteFolderRecord(kArchiveSlot, 16, 0x5A2B6C3D), FolderRecordResult::Done);
        } else {
            EXPECT_EQ(encryptContent(item.content), EncryptFileResult::Done);
        }
        records.push_back(record);
    }
    // A folder's size is the total of the files below it.
    for (NameRecord& folder : records) {
        if (!isFolderKind(folder.kind))
            continue;
        for (const NameRecord& file : records) {
            if (isFileKind(file.kind) && file.path.starts_with(folder.path))
                folder.size += file.size;
        }
    }
    WrittenArchive written = finish(path, std::move(records), layout.comment);
    // Reset so that a later build on the same fixture does not keep writing self-decrypting
    // archives unless its own layout asks for it.
    m_volumes.shared().writingSelfDecrypting = false;
    return written;
}

WrittenArchive OpenFixture::buildNameOnlyArchive(const std::string& path, const std::vector<NameRecord>& records,
                                                 const std::string& comment)
{
    m_volumes.shared().compressed = false;
    // Uses the same volume size as ArchiveLayout's default.
    EXPECT_EQ(m_volumes.VolumeCreate(kArchiveSlot, path, 1'000'000'000'000), VolumeCreateResult::Ok);
    return finish(path, records, comment);
}

ArchiveReadResult OpenFixture::read(const std::string& path, bool interactive, ArchiveReadReport* report)
{
    // Cleared first so that nothing left from an earlier read carries into this one.
    m_state.clear();
    m_state.name = path;
    m_state.selfDecrypting = IsSelfDecryptingName(path);
    return m_archiveReader.ReadArchive(m_state, interactive, report);
}

std::vector<NameRecord> OpenFixture::listed() const
{
    std::vector<NameRecord> records;
    // The entry's dataPosition fills the offset field, so the result can be compared directly with
    // the written records.
    for (const SelectionEntry* entry = m_list.head(); entry != nullptr; entry = entry->next())
        records.push_back({entry->path(), entry->kind(), entry->size(), entry->dataPosition()});
    return records;
}

std::vector<std::string> OpenFixture::messageTexts() const
{
    std::vector<std::string> texts;
    for (const auto& message : m_interaction.messages())
        texts.push_back(message.text);
    return texts;
}

} // namespace zorv::test

namespace zorv {

bool operator==(const NameRecord& a, const NameRecord& b)
{
    // Two records are equal only when all four fields match, including size and offset.
    return a.path == b.path && a.kind == b.kind && a.size == b.size && a.offset == b.offset;
}

// A path longer than 60 characters is cut to its first 60 followed by "...", so a 100-character
// path prints as 60 characters plus the ellipsis.
void PrintTo(const NameRecord& record, std::ostream* out)
{
    *out << "{" << record.kind << " \"" << (record.path.size() > 60 ? record.path.substr(0, 60) + "..." : record.path)
         << "\" " << record.size << " @" << record.offset << "}";
}

} // namespace zorv
