/*
 * Builds an ArchiveWriter wired to the fixture's own cipher, key, vector, volumes, buffers, port
 * and list, plus a pretended drive. It also provides helpers to stage sources, run a create or an
 * update, and read back the result. A write goes through PrepareArchiveWrite and then
 * WriteArchive. Afterwards the fixture checks that every question was asked, both volume slots are
 * closed, buffer B is released and the key is zeroed. Reading and extraction use the fixture key
 * with their own port and list, so they never touch the script of the test's port.
 */
#include "ArchiveWriterFixture.h"

#include <algorithm>

#include "archive/ArchiveOpenFlow.h"
#include "archive/ArchiveReader.h"
#include "archive/Extraction.h"
#include "archive/write/ArchiveWriteQuestions.h"
#include "list/SelectionAdd.h"
#include "platform/FaultInjection.h"
#include "platform/FileSystem.h"

namespace zorv::test {

namespace {

// Both lambdas capture the fixture by reference and read m_drive and m_freeSpace at each call. A
// test may therefore change them after the writer was built. Shown archive information is recorded
// for tests to inspect, instead of being displayed.
ArchiveWriteServices servicesOf(ArchiveWriterFixture& f)
{
    // Positional order follows ArchiveWriteServices. The three trailing empty slots are filled by
    // the assignments below.
    ArchiveWriteServices services{f.m_cipher, f.m_key,  f.m_vector, f.m_volumes, f.m_buffers,
                                  f.m_port,   f.m_list, {},         {},          {}};
    services.drives = {[&f](const std::string&) -> Result<DriveInfo> { return f.m_drive; },
                       [&f](const std::string&) -> Result<std::int64_t> { return f.m_freeSpace; }};
    services.showInformation = [&f](const ArchiveInformation& information) {
        f.m_shownInformation.push_back(information);
    };
    return services;
}

} // namespace

// Members are constructed in the header's declaration order, with m_writer last. servicesOf(*this)
// therefore only references members that already exist, and moving m_writer earlier in the header
// would hand it unconstructed ones.
ArchiveWriterFixture::ArchiveWriterFixture()
    : m_volumes(ArchiveCrypto{m_cipher, m_key, m_vector}, m_buffers), m_keys(m_cipher),
      m_followUp(m_list, m_port, m_keys), m_stub(RandomBytes(static_cast<std::size_t>(kStubLength), 77)),
      m_writer(servicesOf(*this))
{
    // A fixed 64-byte key, 5, 16, 27 and so on, so that every archive of a test opens under the
    // same key.
    for (std::size_t i = 0; i < m_archiveKey.size(); ++i)
        m_archiveKey[i] = static_cast<std::uint8_t>(i * 11 + 5);
    m_port.onUnexpected = [](const std::string& problem) { ADD_FAILURE() << problem; };
    // Self-decrypting archives start with these random stub bytes, which the layout test compares.
    m_volumes.setStubSource(StubSource{{}, 0, m_stub});
    m_drive.mountPoint = "/data";
    m_drive.type = "ext4";
    m_drive.fileSystemName = "EXT4";
    // The list must be initialised before select adds lines to it.
    m_list.ChainInit();
    EXPECT_FALSE(createFolders(m_folder.file("src")));
}

ArchiveWriterFixture::~ArchiveWriterFixture()
{
    // Keeps a fault that a test left armed from reaching later tests.
    disarmFaults();
}

std::string ArchiveWriterFixture::makeFile(const std::string& relative, const Bytes& content) const
{
    const std::string path = source(relative);
    // Parent folders are created first, so a nested path such as "docs/sub/b.txt" works on an
    // empty source folder.
    EXPECT_FALSE(createFolders(path.substr(0, path.find_last_of('/'))));
    WriteWholeFile(path, content);
    return path;
}

std::string ArchiveWriterFixture::makeFolder(const std::string& relative) const
{
    const std::string path = source(relative);
    EXPECT_FALSE(createFolders(path));
    return path;
}

// A trailing '/' marks a folder and is stripped from its name. Files carry their current size,
// read from disk. AddLines must complete, or the test stops here.
void ArchiveWriterFixture::select(const std::vector<std::string>& relatives)
{
    std::vector<AddLine> lines;
    for (const std::string& relative : relatives) {
        AddLine line;
        line.isFolder = relative.back() == '/';
        line.name = line.isFolder ? relative.substr(0, relative.size() - 1) : relative;
        if (!line.isFolder)
            line.size = static_cast<std::int64_t>(ReadWholeFile(source(relative)).size());
        lines.push_back(line);
    }
    const AddResult added = AddLines(m_list, m_port, m_folder.file("src"), lines);
    ASSERT_EQ(added.outcome, AddOutcome::Completed);
}

ArchiveWriteRequest ArchiveWriterFixture::request(const std::string& archiveName) const
{
    ArchiveWriteRequest request;
    request.archiveName = m_folder.file(archiveName);
    // The self-decrypting flag follows from the archive name alone.
    request.selfDecrypting = IsSelfDecryptingName(archiveName);
    return request;
}

// The writer zeroes m_key when it ends, as checked below, so every run copies the archive key in
// again.
ArchiveWriteOutcome ArchiveWriterFixture::write(const ArchiveWriteRequest& request, bool update)
{
    std::copy(m_archiveKey.begin(), m_archiveKey.end(), m_key.begin());
    // The vector is 0x31 + 3i plus the number of extractions done so far. Byte 0 is therefore 0x31
    // before any extraction and 0x32 after one, and two writes with no extraction between them use
    // the same vector.
    for (std::size_t i = 0; i < m_vector.size(); ++i)
        m_vector[i] = static_cast<std::uint8_t>(0x31 + i * 3 + static_cast<std::size_t>(m_extractions));
    // An update hands the writer the opened archive's state. A fresh archive passes null. The
    // follow-up object handles the wipe after writing.
    ArchiveWriteOutcome outcome = m_writer.WriteArchive(request, update ? &m_open : nullptr, &m_followUp);
    EXPECT_TRUE(m_port.allQuestionsAsked());
    EXPECT_FALSE(m_volumes.isOpen(kArchiveSlot));
    EXPECT_FALSE(m_volumes.isOpen(kSourceSlot));
    EXPECT_FALSE(m_buffers.hasB());
    EXPECT_TRUE(std::all_of(m_key.begin(), m_key.end(), [](std::uint8_t b) { return b == 0; }));
    return outcome;
}

// When the first questions decline the run, a default outcome comes back and the writer is never
// called.
ArchiveWriteOutcome ArchiveWriterFixture::create(const ArchiveWriteRequest& request)
{
    if (!PrepareArchiveWrite(m_port, m_list, m_buffers, false, request.compress, request.wipe, request.wipeRounds))
        return {};
    return write(request, false);
}

// Reads the archive with the fixture key, which puts its entries on m_list. The key is copied into
// the open state for the later update write, and m_key is zeroed again as a write expects to find
// it.
void ArchiveWriterFixture::openForUpdate(const std::string& name, bool selfDecrypting)
{
    std::copy(m_archiveKey.begin(), m_archiveKey.end(), m_key.begin());
    ArchiveReader reader(m_volumes, ArchiveCrypto{m_cipher, m_key, m_vector}, m_buffers, m_port, m_list);
    m_open.clear();
    m_open.name = name;
    m_open.selfDecrypting = selfDecrypting;
    ASSERT_EQ(reader.ReadArchive(m_open, true), ArchiveReadResult::Opened);
    std::copy(m_archiveKey.begin(), m_archiveKey.end(), m_open.key().begin());
    m_open.mode = ArchiveOpenMode::Update;
    m_open.open = true;
    std::fill(m_key.begin(), m_key.end(), 0);
}

// An update takes its compression from the opened archive, not from the request.
ArchiveWriteOutcome ArchiveWriterFixture::update(const ArchiveWriteRequest& request)
{
    if (!PrepareArchiveWrite(m_port, m_list, m_buffers, true, m_open.compressed, request.wipe, request.wipeRounds))
        return {};
    return write(request, true);
}

// A separate port and list keep extraction from using up the test's scripted answers. Any message
// extraction raises is reported as a failure.
std::string ArchiveWriterFixture::extractAll(const std::string& name, bool selfDecrypting, std::string* comment)
{
    std::copy(m_archiveKey.begin(), m_archiveKey.end(), m_key.begin());
    ScriptedInteraction port;
    port.onUnexpected = [](const std::string& problem) { ADD_FAILURE() << problem; };
    EntryList listed;
    listed.ChainInit();
    const ArchiveCrypto crypto{m_cipher, m_key, m_vector};
    ArchiveReader reader(m_volumes, crypto, m_buffers, port, listed);
    OpenArchiveState state;
    state.name = name;
    state.selfDecrypting = selfDecrypting;
    if (reader.ReadArchive(state, true) != ArchiveReadResult::Opened)
        return {};
    if (comment != nullptr)
        *comment = state.comment;
    // Every listed entry is marked for decryption, so the whole archive is extracted.
    for (SelectionEntry* entry = listed.head(); entry != nullptr; entry = entry->next())
        entry->setState(kStateDecrypt);
    // Each call gets a new folder, out1, out2 and so on. The counter also shifts the vector of
    // later writes.
    const std::string out = m_folder.file("out" + std::to_string(++m_extractions));
    DriveQueries drives{[this](const std::string&) -> Result<DriveInfo> { return m_drive; },
                        [](const std::string&) -> Result<std::int64_t> { return 1'000'000'000'000; }};
    Extraction extraction(m_volumes, crypto, m_buffers, port, drives);
    ExtractionRequest request;
    request.archiveName = name;
    request.selfDecrypting = selfDecrypting;
    request.compressed = state.compressed;
    request.mode = ExtractionMode::ChosenLocation;
    request.chosenFolder = out;
    const ExtractionOutcome outcome = extraction.Decrypt(listed, request);
    std::fill(m_key.begin(), m_key.end(), 0);
    // Any status other than Clean gives an empty string, which callers treat as failure.
    return outcome.status == ExtractionStatus::Clean ? out : std::string();
}

std::vector<std::string> ArchiveWriterFixture::messageTexts() const
{
    std::vector<std::string> texts;
    for (const ScriptedInteraction::Message& message : m_port.messages())
        texts.push_back(message.text);
    return texts;
}

std::string ArchiveWriterFixture::lastMessage() const
{
    // An empty string when no message was recorded.
    return m_port.messages().empty() ? std::string() : m_port.messages().back().text;
}

// Exact whole-text match against every recorded message, not just the last one.
bool ArchiveWriterFixture::sawMessage(const std::string& text) const
{
    const std::vector<std::string> texts = messageTexts();
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

} // namespace zorv::test
