#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TemporaryFolder.h"
#include "archive/FileRecordDecryption.h"
#include "archive/WorkBuffers.h"
#include "archive/write/FilePipeline.h"
#include "archive/write/VolumeSetWriter.h"
#include "cipher/ZorvCipher.h"
#include "interaction/ScriptedInteraction.h"

namespace zorv::test {

using Bytes = std::vector<std::uint8_t>;

// Content that deflate cannot shrink (a simple generator is enough to defeat it).
Bytes RandomBytes(std::size_t length, std::uint32_t seed);
// Content that shrinks well.
Bytes TextBytes(std::size_t length);

Bytes ReadWholeFile(const std::string& path);
void WriteWholeFile(const std::string& path, const Bytes& content);
// XORs mask into the byte at offset of the file.
void FlipByte(const std::string& path, std::int64_t offset, std::uint8_t mask = 0x01);

// What a test archive holds, in writing order.
struct TestEntry {
    bool folder = false;
    Bytes content; // files only
    std::int32_t attributes = 32;
    std::int32_t dosDateTime = 0x5A2B6C3D;
    std::int64_t offset = -1; // archive offset of the record, set when written
};

// One archive slot set with its cipher, key, vector, buffers and a scripted port, in a
// temporary folder.
class ArchiveFixture : public ::testing::Test {
public:
    ArchiveFixture();
    ~ArchiveFixture() override;

    std::string archivePath(const std::string& name = "ARCH1.DAT") const { return m_folder.file(name); }

    // Creates an archive of the entries with volume size V, closing it with its header.
    // Every record must write without failure.
    void writeArchive(const std::string& path, std::vector<TestEntry>& entries, std::int64_t volumeSize,
                      bool compressed);
    // Writes one file record from content at the current position of the archive slot.
    EncryptFileResult encryptContent(const Bytes& content, std::int32_t attributes = 32,
                                     std::int32_t dosDateTime = 0x5A2B6C3D);
    // Finishes the archive slot: positions for an empty comment and name block, header.
    void finishArchive();

    // Opens path, decrypts the file record at offset, closes.
    DecryptFileResult decryptAt(const std::string& path, std::int64_t offset, std::int64_t size, Bytes& content,
                                DecryptedFileInfo* info = nullptr);

    TemporaryFolder m_folder;
    ZorvCipher m_cipher;
    std::array<std::uint8_t, 64> m_key{};
    std::array<std::uint8_t, 16> m_vector{};
    WorkBuffers m_buffers;
    ScriptedInteraction m_interaction;
    VolumeSetWriter m_volumes;
    FilePipeline m_pipeline;
    FileRecordReader m_reader;
};

} // namespace zorv::test
