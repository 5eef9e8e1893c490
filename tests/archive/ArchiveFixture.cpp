/*
 * Helpers for the archive tests: content generators, whole-file read and write, a one-byte
 * corrupter, and a fixture that writes archives through the pipeline and reads single records
 * back. The fixture's volume writer, pipeline and record reader share one cipher setup, one set of
 * buffers and one scripted interaction, so anything written by writeArchive or encryptContent can
 * be decrypted by decryptAt. A test writes the records first, then calls finishArchive, then
 * reopens the archive by path to read.
 */
#include "ArchiveFixture.h"

#include <fstream>
#include <iterator>

#include "platform/FaultInjection.h"
#include "platform/File.h"

namespace zorv::test {

Bytes RandomBytes(std::size_t length, std::uint32_t seed)
{
    Bytes bytes(length);
    // The seed is spread into the starting state, so seeds 0, 1, 2 … give unrelated streams, and
    // the same seed always gives the same bytes.
    std::uint32_t state = seed * 2654435761u + 1;
    for (auto& byte : bytes) {
        // Three shift-and-XOR steps advance the 32-bit state, and one byte of the new state is
        // taken per output byte.
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        byte = static_cast<std::uint8_t>(state >> 11);
    }
    return bytes;
}

Bytes TextBytes(std::size_t length)
{
    static const std::string kText = "The quick brown fox jumps over the lazy dog, again and again. ";
    Bytes bytes(length);
    for (std::size_t i = 0; i < length; ++i)
        bytes[i] = static_cast<std::uint8_t>(kText[i % kText.size()] + (i / 5000) % 3);
    return bytes;
}

Bytes ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // Reading in binary with istreambuf_iterator keeps every byte unchanged.
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteWholeFile(const std::string& path, const Bytes& content)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(content.data()), static_cast<std::streamsize>(content.size()));
}

void FlipByte(const std::string& path, std::int64_t offset, std::uint8_t mask)
{
    std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
    // The stream is opened for both reading and writing, so the byte at offset is read and then
    // overwritten in place, and the file keeps its length.
    file.seekg(offset);
    char byte = 0;
    file.get(byte);
    file.seekp(offset);
    file.put(static_cast<char>(byte ^ static_cast<char>(mask)));
}

ArchiveFixture::ArchiveFixture()
    : m_volumes(ArchiveCrypto{m_cipher, m_key, m_vector}, m_buffers),
      m_pipeline(m_volumes, ArchiveCrypto{m_cipher, m_key, m_vector}, m_buffers, m_interaction),
      m_reader(m_volumes, ArchiveCrypto{m_cipher, m_key, m_vector}, m_buffers, m_interaction)
{
    // The key becomes 3, 10, 17 … and the vector 0xA0, 0xA1 …, so each test run encrypts with the
    // same material.
    for (std::size_t i = 0; i < m_key.size(); ++i)
        m_key[i] = static_cast<std::uint8_t>(i * 7 + 3);
    for (std::size_t i = 0; i < m_vector.size(); ++i)
        m_vector[i] = static_cast<std::uint8_t>(0xA0 + i);
    // Any interaction the script did not foresee becomes a test failure that carries the problem
    // text.
    m_interaction.onUnexpected = [](const std::string& problem) { ADD_FAILURE() << problem; };
    m_interaction.ProgressStart("Encryption of files", 1'000'000'000);
}

ArchiveFixture::~ArchiveFixture()
{
    disarmFaults();
}

EncryptFileResult ArchiveFixture::encryptContent(const Bytes& content, std::int32_t attributes,
                                                 std::int32_t dosDateTime)
{
    const std::string source = m_folder.file("source.bin");
    WriteWholeFile(source, content);
    File file;
    EXPECT_FALSE(file.open(source, OpenMode::Read));
    // open returning false is treated as success here, hence the EXPECT_FALSE. Each call reuses
    // source.bin, which is truncated and rewritten with the new content.
    return m_pipeline.EncryptFileEntry(file, kArchiveSlot,
                                       {static_cast<std::int64_t>(content.size()), attributes, dosDateTime});
}

void ArchiveFixture::finishArchive()
{
    const std::int64_t end = m_volumes.VolumeTell(kArchiveSlot);
    // Both positions are set to the current end, so the archive holds an empty comment and an
    // empty name block before the header is written.
    m_volumes.shared().commentPosition = end;
    m_volumes.shared().nameBlockPosition = end;
    ASSERT_EQ(m_volumes.VolumeFinalize(kArchiveSlot), VolumeCloseResult::Ok);
}

void ArchiveFixture::writeArchive(const std::string& path, std::vector<TestEntry>& entries, std::int64_t volumeSize,
                                  bool compressed)
{
    m_volumes.shared().compressed = compressed;
    ASSERT_EQ(m_volumes.VolumeCreate(kArchiveSlot, path, volumeSize), VolumeCreateResult::Ok);
    for (TestEntry& entry : entries) {
        // The record's start is stored in the entry before it is written, so decryptAt can later
        // be given that offset.
        entry.offset = m_volumes.VolumeTell(kArchiveSlot);
        if (entry.folder) {
            ASSERT_EQ(m_pipeline.WriteFolderRecord(kArchiveSlot, entry.attributes, entry.dosDateTime),
                      FolderRecordResult::Done);
        } else {
            ASSERT_EQ(encryptContent(entry.content, entry.attributes, entry.dosDateTime), EncryptFileResult::Done);
        }
    }
    finishArchive();
}

DecryptFileResult ArchiveFixture::decryptAt(const std::string& path, std::int64_t offset, std::int64_t size,
                                            Bytes& content, DecryptedFileInfo* info)
{
    content.clear();
    const VolumeOpenResult opened = m_volumes.VolumeOpen(kArchiveSlot, path);
    EXPECT_TRUE(VolumeOpenUsable(opened)) << static_cast<int>(opened);
    // A failed open returns at once without seeking, and the test is already marked as failed.
    if (!VolumeOpenUsable(opened))
        return DecryptFileResult::ReadError;
    EXPECT_EQ(m_volumes.VolumeSeek(kArchiveSlot, false, offset), VolumeSeekResult::Ok);
    // When the caller gives no info, the record's details go into this local value and are
    // dropped.
    DecryptedFileInfo local;
    const DecryptFileResult result = m_reader.DecryptFileRecord(
        kArchiveSlot, size,
        [&](const std::uint8_t* data, std::size_t length) {
            // The sink appends each decrypted piece and returns true every time, so the content is
            // collected in order.
            content.insert(content.end(), data, data + length);
            return true;
        },
        info != nullptr ? *info : local);
    (void)m_volumes.VolumeClose(kArchiveSlot);
    return result;
}

} // namespace zorv::test
