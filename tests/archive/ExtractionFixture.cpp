/*
 * Sets up a test archive, its entry list and a pretended drive, then runs one extraction over
 * them. The constructor describes a fixed EXT4 drive mounted at /data and turns any unscripted
 * interaction into a test failure. makeArchive writes the archive and appends one list entry per
 * item, marked for decryption. run builds a new Extraction whose drive queries are answered from
 * m_drive and m_freeSpace, then checks that the port's scripted questions were used up and that
 * the archive slot and second buffer were given back. makeArchive must run before run.
 */
#include "ExtractionFixture.h"

namespace zorv::test {

ExtractionFixture::ExtractionFixture()
{
    m_drive.mountPoint = "/data";
    m_drive.type = "ext4";
    m_drive.fileSystemName = "EXT4";
    m_drive.kind = DriveKind::Fixed;
    // ADD_FAILURE is non-fatal, so the run goes on and every unexpected interaction is reported,
    // not just the first.
    m_port.onUnexpected = [](const std::string& problem) { ADD_FAILURE() << problem; };
    m_entries.ChainInit();
}

void ExtractionFixture::makeArchive(const std::vector<ArchivedItem>& items, bool compressed, std::int64_t volumeSize)
{
    std::vector<TestEntry> records;
    for (const ArchivedItem& item : items) {
        TestEntry record;
        record.folder = isFolderKind(item.kind);
        record.content = item.content;
        record.attributes = item.attributes;
        record.dosDateTime = item.dosDateTime;
        records.push_back(record);
    }
    m_archive = archivePath();
    m_compressed = compressed;
    // records[i].offset is read only after this call, so each entry below points at the position
    // the writer gave its record.
    writeArchive(m_archive, records, volumeSize, compressed);
    for (std::size_t i = 0; i < items.size(); ++i) {
        // Items and records share one index, so the entry made from items[i] takes
        // records[i].offset and the byte count of items[i].content.
        SelectionEntry* added = m_entries.ChainAppend(
            items[i].kind, items[i].path, 0, static_cast<std::int64_t>(items[i].content.size()), records[i].offset, 0);
        // An ASSERT in a void function returns at once, so items after a failed append never reach
        // the list.
        ASSERT_NE(added, nullptr);
        // Every entry starts marked; a test unmarks one afterwards with setState to leave it out
        // of the run.
        added->setState(kStateDecrypt);
    }
}

ExtractionOutcome ExtractionFixture::run(ExtractionMode mode, const std::string& chosenFolder)
{
    // The counter lets a test prove that a run asked about no drive; free space is read from
    // m_freeSpace at the moment of each query.
    DriveQueries queries{[this](const std::string&) -> Result<DriveInfo> {
                             ++m_driveQueries;
                             return m_drive;
                         },
                         [this](const std::string&) -> Result<std::int64_t> { return m_freeSpace; }};
    // A fresh engine per call, so a second run in one test shares only the fixture's members with
    // the first.
    Extraction extraction(m_volumes, ArchiveCrypto{m_cipher, m_key, m_vector}, m_buffers, m_port, queries);
    extraction.readAhead().setWorkerCount(m_readAheadWorkers);
    ExtractionRequest request;
    request.archiveName = m_archive;
    request.compressed = m_compressed;
    request.mode = mode;
    request.chosenFolder = chosenFolder;
    const ExtractionOutcome outcome = extraction.Decrypt(m_entries, request);
    // These checks follow every run, whatever its outcome.
    EXPECT_TRUE(m_port.allQuestionsAsked());
    EXPECT_FALSE(m_volumes.isOpen(kArchiveSlot));
    EXPECT_FALSE(m_buffers.hasB());
    return outcome;
}

std::vector<std::string> ExtractionFixture::messageTexts() const
{
    std::vector<std::string> texts;
    for (const auto& message : m_port.messages())
        texts.push_back(message.text);
    return texts;
}

std::string ExtractionFixture::lastMessage() const
{
    // An empty string stands for a run that showed no message.
    return m_port.messages().empty() ? std::string() : m_port.messages().back().text;
}

} // namespace zorv::test
