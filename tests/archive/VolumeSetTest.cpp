/*
 * Exercises the volume set, which spreads one logical byte sequence over volume files of a fixed
 * size. The tests cover writing, reading and seeking across volumes, the two header copies written
 * at finalize and checked at open, copying a stub for self-decrypting archives, truncating,
 * deleting and renaming all volumes. WriteSequence is the shared writer: create, write in pieces,
 * set the name block and comment positions to the end of the data, then finalize. Tests check both
 * the files on disk and what the VolumeSetWriter reports. FaultGuard makes a numbered file
 * operation of one kind fail with a given errno, to check failure results and retries.
 */
#include <cerrno>
#include <cstring>

#include <gtest/gtest.h>

#include "ArchiveFixture.h"
#include "archive/ArchiveHeader.h"
#include "archive/VolumeNames.h"
#include "platform/FaultInjection.h"
#include "platform/FileAttributes.h"
#include "platform/FileSystem.h"

namespace zorv::test {
namespace {

using VolumeSetTest = ArchiveFixture;

// Writes data as one logical sequence into volumes of size V, closing with the header.
void WriteSequence(VolumeSetWriter& volumes, const std::string& path, std::int64_t volumeSize, const Bytes& data,
                   std::size_t pieceLength)
{
    // Creating leaves room for the 132-byte header area at the start of the main file, so data
    // begins at offset 132.
    ASSERT_EQ(volumes.VolumeCreate(kArchiveSlot, path, volumeSize), VolumeCreateResult::Ok);
    // Writing in pieces of pieceLength makes writes cross volume boundaries at positions other
    // than piece starts; the last piece is shorter when the size is not a multiple.
    for (std::size_t at = 0; at < data.size(); at += pieceLength) {
        const std::size_t n = std::min(pieceLength, data.size() - at);
        ASSERT_EQ(volumes.VolumeWrite(kArchiveSlot, data.data() + at, n, true), VolumeIoResult::Ok);
    }
    // The name block is placed right after the data, so a reopened archive can report the data's
    // end through nameBlockPosition.
    volumes.shared().nameBlockPosition = volumes.VolumeTell(kArchiveSlot);
    volumes.shared().commentPosition = volumes.shared().nameBlockPosition;
    // Finalize writes the header copies into the space reserved at create.
    ASSERT_EQ(volumes.VolumeFinalize(kArchiveSlot), VolumeCloseResult::Ok);
}

TEST_F(VolumeSetTest, SequenceIsCutIntoFullVolumesAndReadsBackAcrossThem)
{
    const std::string path = archivePath();
    const Bytes data = RandomBytes(1000, 1);
    WriteSequence(m_volumes, path, 300, data, 77);

    // 132 + 1000 bytes: three full volumes and one of 232.
    EXPECT_EQ(m_volumes.volumeCount(kArchiveSlot), 4);
    // Worked example: 1,132 bytes over 300-byte volumes give 300, 300, 300 and 232.
    for (int n = 0; n < 3; ++n)
        EXPECT_EQ(fileSize(VolumeName(path, n)).valueOr(-1), 300) << n;
    EXPECT_EQ(fileSize(VolumeName(path, 3)).valueOr(-1), 232);
    EXPECT_FALSE(pathExists(VolumeName(path, 4)));
    // Finalize marks every volume read-only.
    for (int n = 0; n < 4; ++n)
        EXPECT_EQ(readAttributes(VolumeName(path, n)).valueOr(0) & kAttributeReadOnly, kAttributeReadOnly) << n;

    ASSERT_EQ(m_volumes.VolumeOpen(kArchiveSlot, path), VolumeOpenResult::Ok);
    EXPECT_EQ(m_volumes.volumeSize(kArchiveSlot), 300);
    EXPECT_EQ(m_volumes.volumeCount(kArchiveSlot), 4);
    EXPECT_EQ(m_volumes.shared().nameBlockPosition, 1132);
    EXPECT_EQ(m_volumes.VolumeTotalLength(kArchiveSlot), 1132);
    // Opening leaves the position just past the header area, at the first data byte.
    EXPECT_EQ(m_volumes.VolumeTell(kArchiveSlot), 132);
    Bytes back(data.size());
    ASSERT_EQ(m_volumes.VolumeRead(kArchiveSlot, back.data(), back.size()), VolumeIoResult::Ok);
    EXPECT_EQ(back, data);
    EXPECT_EQ(m_volumes.VolumeTell(kArchiveSlot), 1132);
    std::uint8_t more = 0;
    // Reading stops at the total length, even though the last volume is not full.
    EXPECT_EQ(m_volumes.VolumeRead(kArchiveSlot, &more, 1), VolumeIoResult::Failed) << "past the end";

    // Seeks land in the right volume, also on an exact multiple of V and backwards.
    for (const std::int64_t offset : {600LL, 132LL, 899LL, 300LL, 1131LL}) {
        // Seeking to 300 must open volume 1 at its first byte, and seeking to 1,131 must reach the
        // last byte of volume 3.
        ASSERT_EQ(m_volumes.VolumeSeek(kArchiveSlot, false, offset), VolumeSeekResult::Ok) << offset;
        EXPECT_EQ(m_volumes.currentVolume(kArchiveSlot), offset / 300);
        EXPECT_EQ(m_volumes.VolumeTell(kArchiveSlot), offset);
        std::uint8_t byte = 0;
        ASSERT_EQ(m_volumes.VolumeRead(kArchiveSlot, &byte, 1), VolumeIoResult::Ok);
        // The data began at offset 132, so offset o holds data[o - 132].
        EXPECT_EQ(byte, data[static_cast<std::size_t>(offset - 132)]) << offset;
    }
    // 1,500 lies past the last of the four volumes.
    EXPECT_EQ(m_volumes.VolumeSeek(kArchiveSlot, false, 1500), VolumeSeekResult::Failed) << "beyond the last volume";
    EXPECT_EQ(m_volumes.VolumeClose(kArchiveSlot), VolumeCloseResult::Ok);
    EXPECT_FALSE(m_volumes.isOpen(kArchiveSlot));
}

TEST_F(VolumeSetTest, WriteEndingAtAVolumeEndLeavesTheNextVolumeUncreated)
{
    const std::string path = archivePath();
    // 132 header bytes plus 68 data bytes fill the 200-byte volume 0 exactly.
    ASSERT_EQ(m_volumes.VolumeCreate(kArchiveSlot, path, 200), VolumeCreateResult::Ok);
    const Bytes data = RandomBytes(68, 2);
    ASSERT_EQ(m_volumes.VolumeWrite(kArchiveSlot, data.data(), data.size(), true), VolumeIoResult::Ok);
    EXPECT_EQ(m_volumes.VolumeTell(kArchiveSlot), 200);
    EXPECT_EQ(m_volumes.volumeCount(kArchiveSlot), 1);
    // A write that ends exactly at a volume's end does not create the next volume; it appears only
    // when a byte goes into it.
    EXPECT_FALSE(pathExists(VolumeName(path, 1)));
    EXPECT_EQ(m_volumes.VolumeTotalLength(kArchiveSlot), 200);

    // The end of the full volume stays reachable, and writing goes on from there.
    ASSERT_EQ(m_volumes.VolumeSeek(kArchiveSlot, true, 150), VolumeSeekResult::Ok);
    // 200 is the end of the full volume 0, and seeking for writing there is allowed.
    ASSERT_EQ(m_volumes.VolumeSeek(kArchiveSlot, true, 200), VolumeSeekResult::Ok);
    EXPECT_EQ(m_volumes.VolumeTell(kArchiveSlot), 200);
    // This single byte is what creates volume 1.
    ASSERT_EQ(m_volumes.VolumeWrite(kArchiveSlot, data.data(), 1, true), VolumeIoResult::Ok);
    EXPECT_EQ(m_volumes.volumeCount(kArchiveSlot), 2);
    EXPECT_EQ(fileSize(VolumeName(path, 1)).valueOr(-1), 1);
    EXPECT_EQ(m_volumes.VolumeTell(kArchiveSlot), 201);
    // The end of a volume that is not full is not a place to seek to.
    EXPECT_EQ(m_volumes.VolumeSeek(kArchiveSlot, true, 400), VolumeSeekResult::Failed);
}

TEST_F(VolumeSetTest, CreateCopiesTheStubFromAFileOrFromMemory)
{
    // kStubLength random bytes serve as the stub, placed after 5,000 bytes of other data in a
    // file.
    const Bytes stub = RandomBytes(static_cast<std::size_t>(kStubLength), 3);
    Bytes executable = RandomBytes(5000, 4);
    executable.insert(executable.end(), stub.begin(), stub.end());
    const std::string executablePath = m_folder.file("zorv-ds");
    WriteWholeFile(executablePath, executable);

    // Both flags are set: the writer puts the stub in front of the header copies, and the reader
    // expects it there on open.
    m_volumes.shared().writingSelfDecrypting = true;
    m_volumes.shared().openingSelfDecrypting = true;
    const Bytes data = RandomBytes(3000, 5);
    // The stub comes from the file at offset 5,000 in one pass and from memory in the other; both
    // must give the same layout.
    for (const bool fromMemory : {false, true}) {
        const std::string path = archivePath(fromMemory ? "B.exe" : "A.exe");
        // An empty path with offset 0 selects the in-memory bytes.
        m_volumes.setStubSource(fromMemory ? StubSource{"", 0, stub} : StubSource{executablePath, 5000, {}});
        WriteSequence(m_volumes, path, 800'000, data, 1000);
        const Bytes written = ReadWholeFile(path);
        // The volume size is large enough that the stub, the header area and the data all stay in
        // one file.
        ASSERT_EQ(written.size(), stub.size() + 132 + data.size());
        EXPECT_TRUE(std::equal(stub.begin(), stub.end(), written.begin()));

        ASSERT_EQ(m_volumes.VolumeOpen(kArchiveSlot, path), VolumeOpenResult::Ok);
        EXPECT_EQ(m_volumes.VolumeTell(kArchiveSlot), kStubLength + 132) << "header copies lie after the stub";
        EXPECT_EQ(m_volumes.shared().nameBlockPosition, kStubLength + 132 + 3000);
        m_volumes.VolumeClose(kArchiveSlot);
    }

    // A stub source that cannot deliver 745,020 bytes fails the creation.
    m_volumes.setStubSource({executablePath, 10'000, {}});
    // From offset 10,000 the file holds only kStubLength - 5,000 bytes, which is too few for a
    // stub.
    EXPECT_EQ(m_volumes.VolumeCreate(kArchiveSlot, archivePath("C.exe"), 800'000), VolumeCreateResult::Failed);
    // A failed create leaves the slot closed.
    EXPECT_FALSE(m_volumes.isOpen(kArchiveSlot));
    m_volumes.setStubSource({"", 0, stub});
    // This volume size is one byte short of the stub plus the 132-byte header area.
    EXPECT_EQ(m_volumes.VolumeCreate(kArchiveSlot, archivePath("D.exe"), kStubLength + 131), VolumeCreateResult::Failed)
        << "the stub and the header must fit into the main file";
}

TEST_F(VolumeSetTest, CreateReplacesAnOlderArchiveAndItsStaleVolumesUpToTheFirstGap)
{
    const std::string path = archivePath();
    // Volume 4 is missing, so the numbered volumes break off after 3.
    for (const char* suffix : {"", "1", "2", "3", "5"})
        m_folder.writeFile(std::string("ARCH1.DAT") + suffix, "old");
    // Both the main file and volume 2 are made read-only, so create has to replace read-only files
    // as well.
    ASSERT_FALSE(setReadOnlyArchive(path));
    ASSERT_FALSE(setReadOnlyArchive(path + "2"));

    ASSERT_EQ(m_volumes.VolumeCreate(kArchiveSlot, path, 10'000), VolumeCreateResult::Ok);
    // Right after create the main file holds only the header area.
    EXPECT_EQ(fileSize(path).valueOr(-1), 132);
    for (const char* gone : {"1", "2", "3"})
        EXPECT_FALSE(pathExists(path + gone)) << gone;
    // Stale volumes are removed only until the first missing number.
    EXPECT_TRUE(pathExists(path + "5")) << "beyond the first gap";
}

// The header copies of a 3-volume archive, then damage of each kind.
TEST_F(VolumeSetTest, OpenReportsTheStateOfBothHeaderCopies)
{
    // The data fits in the main file: 132 + 500 = 632 bytes.
    const std::string path = archivePath();
    WriteSequence(m_volumes, path, 10'000, RandomBytes(500, 6), 500);
    const Bytes intact = ReadWholeFile(path);

    // Each case has the byte offsets to flip, how many leading bytes of the intact file to keep,
    // and the expected result of opening.
    struct Case {
        const char* what;
        std::vector<std::int64_t> flips;
        std::size_t keep;
        VolumeOpenResult expected;
    };
    // Copy 1 takes bytes 0 to 65 and copy 2 bytes 66 to 131, each starting with a 16-byte vector.
    // Keeping 131 bytes cuts only copy 2, while keeping 65 bytes cuts into copy 1 and leaves no
    // copy 2.
    const Case cases[] = {
        {"intact", {}, intact.size(), VolumeOpenResult::Ok},
        {"copy 1 damaged", {20}, intact.size(), VolumeOpenResult::OneCopyGood},
        {"copy 2 damaged", {66 + 50}, intact.size(), VolumeOpenResult::OneCopyGood},
        {"copy 2 vector damaged", {66 + 3}, intact.size(), VolumeOpenResult::OneCopyGood},
        {"both damaged", {30, 100}, intact.size(), VolumeOpenResult::BothMacErrors},
        {"shorter than two copies", {}, 131, VolumeOpenResult::OneCopyGood},
        {"shorter than one copy", {}, 65, VolumeOpenResult::BothReadErrors},
        {"empty", {}, 0, VolumeOpenResult::BothReadErrors},
        {"copy 1 damaged, copy 2 cut", {20}, 100, VolumeOpenResult::ReadAndMacError},
    };
    for (const Case& c : cases) {
        Bytes damaged(intact.begin(), intact.begin() + static_cast<std::ptrdiff_t>(c.keep));
        for (const std::int64_t at : c.flips)
            damaged[static_cast<std::size_t>(at)] ^= 0x20;
        (void)clearProtectiveAttributes(path);
        WriteWholeFile(path, damaged);
        const VolumeOpenResult result = m_volumes.VolumeOpen(kArchiveSlot, path);
        EXPECT_EQ(result, c.expected) << c.what;
        // The slot must stay open exactly when the result counts as usable.
        EXPECT_EQ(m_volumes.isOpen(kArchiveSlot), VolumeOpenUsable(result)) << c.what;
        if (VolumeOpenUsable(result)) {
            // 632 is the header area plus 500 data bytes, read from whichever copy is good.
            EXPECT_EQ(m_volumes.shared().nameBlockPosition, 632) << c.what;
        }
        m_volumes.VolumeClose(kArchiveSlot);
    }
    // A missing main file is reported apart from damage to the header.
    EXPECT_EQ(m_volumes.VolumeOpen(kArchiveSlot, archivePath("missing.dat")), VolumeOpenResult::OpenFailed);

    (void)clearProtectiveAttributes(path);
    WriteWholeFile(path, intact);
    // Flipping one key byte makes both copies fail their MAC, just as damage to both would.
    m_key[5] ^= 0xFF;
    EXPECT_EQ(m_volumes.VolumeOpen(kArchiveSlot, path), VolumeOpenResult::BothMacErrors) << "another key";
}

TEST_F(VolumeSetTest, OpenStirsTheEncryptedBytesOfCopy1IntoTheVector)
{
    const std::string path = archivePath();
    WriteSequence(m_volumes, path, 10'000, RandomBytes(10, 7), 10);
    const Bytes file = ReadWholeFile(path);
    auto expected = m_vector;
    // Worked example: a vector byte of 0xF0 plus a file byte of 0x20 gives 0x10, since the sum
    // wraps modulo 256. The bytes added are the 16 after copy 1's own vector.
    for (std::size_t i = 0; i < 16; ++i)
        expected[i] = static_cast<std::uint8_t>(expected[i] + file[16 + i]);
    ASSERT_EQ(m_volumes.VolumeOpen(kArchiveSlot, path), VolumeOpenResult::Ok);
    EXPECT_EQ(m_vector, expected);
}

TEST_F(VolumeSetTest, HeaderCopiesHaveTheirOwnVectorsAndTheSecondCopyWins)
{
    const std::string path = archivePath();
    WriteSequence(m_volumes, path, 10'000, RandomBytes(10, 8), 10);
    const Bytes file = ReadWholeFile(path);
    // The first 16 bytes of each copy are its vector, and the two must differ.
    EXPECT_FALSE(std::equal(file.begin(), file.begin() + 16, file.begin() + 66)) << "copy 2 has a vector of its own";

    // Replace copy 1 by a valid copy with other values: the values of copy 2 stay.
    ArchiveHeaderFields other{true, 20'000, 1, 999, 998};
    Bytes patched = file;
    // Vector bytes 1, 2 and 3 are followed by 13 zeros.
    const std::array<std::uint8_t, 16> vector{1, 2, 3};
    // Copy 1 is overwritten by a valid encryption of other fields, using its own vector.
    EncryptHeaderCopy(ArchiveCrypto{m_cipher, m_key, m_vector}, vector.data(), other, patched.data());
    (void)clearProtectiveAttributes(path);
    WriteWholeFile(path, patched);
    ASSERT_EQ(m_volumes.VolumeOpen(kArchiveSlot, path), VolumeOpenResult::Ok);
    // Not compressed and a volume size of 10,000 are copy 2's values, so copy 2 wins over a valid
    // but different copy 1.
    EXPECT_FALSE(m_volumes.shared().compressed);
    EXPECT_EQ(m_volumes.volumeSize(kArchiveSlot), 10'000);
}

TEST_F(VolumeSetTest, TruncateCutsTheArchiveAndDeletesLaterVolumes)
{
    const std::string path = archivePath();
    // 832 bytes over 200-byte volumes: four full volumes and one of 32.
    WriteSequence(m_volumes, path, 200, RandomBytes(700, 9), 700);
    ASSERT_EQ(m_volumes.volumeCount(kArchiveSlot), 5);
    ASSERT_EQ(m_volumes.VolumeOpen(kArchiveSlot, path), VolumeOpenResult::Ok);
    // The cut-back of a writer: seek for writing, truncate.
    m_volumes.VolumeClose(kArchiveSlot);
    // A fresh writer is used, because truncating applies to a set open for writing.
    ASSERT_EQ(m_volumes.VolumeCreate(kArchiveSlot, archivePath("B.DAT"), 200), VolumeCreateResult::Ok);
    const Bytes data = RandomBytes(700, 9);
    ASSERT_EQ(m_volumes.VolumeWrite(kArchiveSlot, data.data(), data.size(), true), VolumeIoResult::Ok);
    // 450 lies in volume 2, so after the cut volumes 3 and 4 must go.
    ASSERT_EQ(m_volumes.VolumeSeek(kArchiveSlot, true, 450), VolumeSeekResult::Ok);
    ASSERT_EQ(m_volumes.VolumeTruncate(kArchiveSlot), VolumeTruncateResult::Ok);
    EXPECT_EQ(m_volumes.volumeCount(kArchiveSlot), 3);
    EXPECT_EQ(m_volumes.VolumeTotalLength(kArchiveSlot), 450);
    EXPECT_FALSE(pathExists(archivePath("B.DAT3")));
    EXPECT_FALSE(pathExists(archivePath("B.DAT4")));

    // A later volume that cannot be deleted is reported; a retry succeeds.
    ASSERT_EQ(m_volumes.VolumeWrite(kArchiveSlot, data.data(), 400, true), VolumeIoResult::Ok);
    ASSERT_EQ(m_volumes.VolumeSeek(kArchiveSlot, true, 250), VolumeSeekResult::Ok);
    {
        // The second delete fails, so the truncation cannot remove every later volume.
        FaultGuard fault(FileOperation::Delete, 2, EACCES);
        EXPECT_EQ(m_volumes.VolumeTruncate(kArchiveSlot), VolumeTruncateResult::VolumeNotDeleted);
    }
    // The retry skips volumes already deleted and succeeds.
    EXPECT_EQ(m_volumes.VolumeTruncate(kArchiveSlot), VolumeTruncateResult::Ok)
        << "volumes deleted by the failed attempt count as gone";
    EXPECT_EQ(m_volumes.volumeCount(kArchiveSlot), 2);
    EXPECT_EQ(m_volumes.VolumeTotalLength(kArchiveSlot), 250);
    {
        // Setting the new end of the file fails here, which is reported apart from a failed
        // delete.
        FaultGuard fault(FileOperation::Truncate, 1, EIO);
        EXPECT_EQ(m_volumes.VolumeTruncate(kArchiveSlot), VolumeTruncateResult::EndNotSet);
    }
}

TEST_F(VolumeSetTest, DeleteAllRemovesEveryVolumeAndReportsFailures)
{
    const std::string path = archivePath();
    // 632 bytes over 200-byte volumes give 4 volumes.
    WriteSequence(m_volumes, path, 200, RandomBytes(500, 10), 500);
    ASSERT_EQ(m_volumes.volumeCount(kArchiveSlot), 4);
    m_volumes.assignSlot(kSourceSlot, path, 4, 200);
    {
        // The second delete fails, which hits volume 1, as the check after the block shows.
        FaultGuard fault(FileOperation::Delete, 2, EACCES);
        EXPECT_EQ(m_volumes.VolumeDeleteAll(kSourceSlot), VolumeDeleteResult::SomeNotDeleted);
    }
    EXPECT_TRUE(pathExists(path + "1"));
    EXPECT_FALSE(pathExists(path + "3")) << "the loop goes on after a failure";
    // On the retry, volumes that are already missing also count as not deleted, while volume 1 now
    // goes.
    EXPECT_EQ(m_volumes.VolumeDeleteAll(kSourceSlot), VolumeDeleteResult::SomeNotDeleted) << "three are gone";
    EXPECT_FALSE(pathExists(path + "1"));
}

TEST_F(VolumeSetTest, RenameAllToTemporaryNamesAndBackWithRollback)
{
    const std::string path = archivePath();
    // 532 bytes over 200-byte volumes give 3 volumes.
    WriteSequence(m_volumes, path, 200, RandomBytes(400, 11), 400);
    ASSERT_EQ(m_volumes.volumeCount(kArchiveSlot), 3);
    const Bytes first = ReadWholeFile(path);
    m_volumes.assignSlot(kSourceSlot, path, 3, 200);
    // This temporary name lies beyond the set's count of 3, so the rename must clear it away.
    m_folder.writeFile("~ARCH1.DAT3", "stale temporary volume");

    {
        // The second rename fails, after at least one volume has moved to its temporary name.
        FaultGuard fault(FileOperation::Rename, 2, EACCES);
        EXPECT_EQ(m_volumes.VolumeRenameAll(kSourceSlot, kTemporaryNames), VolumeRenameResult::RolledBack);
    }
    // After the rollback every volume has its old name and stays read-only, and no temporary name
    // is left.
    for (int n = 0; n < 3; ++n) {
        EXPECT_TRUE(pathExists(VolumeName(path, n))) << n;
        EXPECT_FALSE(pathExists(TemporaryVolumeName(VolumeName(path, n)))) << n;
        EXPECT_EQ(readAttributes(VolumeName(path, n)).valueOr(0) & kAttributeReadOnly, kAttributeReadOnly);
    }
    EXPECT_EQ(ReadWholeFile(path), first);

    ASSERT_EQ(m_volumes.VolumeRenameAll(kSourceSlot, kTemporaryNames), VolumeRenameResult::Ok);
    EXPECT_FALSE(pathExists(path));
    EXPECT_EQ(ReadWholeFile(archivePath("~ARCH1.DAT")), first);
    EXPECT_TRUE(pathExists(archivePath("~ARCH1.DAT2")));
    EXPECT_FALSE(pathExists(archivePath("~ARCH1.DAT3"))) << "stale volumes beyond the count are removed";

    // The new archive takes the old names; stale old-named volumes beyond its count go.
    const std::string newer = archivePath("~~ARCH1.DAT");
    // The new archive is a single 182-byte volume: 132 bytes of header area plus 50 data bytes.
    WriteSequence(m_volumes, newer, 200, RandomBytes(50, 12), 50);
    m_folder.writeFile("ARCH1.DAT1", "stale");
    // The source slot describes the old 3-volume set under its original names, which the new
    // archive takes over.
    m_volumes.assignSlot(kSourceSlot, path, 3, 200);
    ASSERT_EQ(m_volumes.VolumeRenameAll(kArchiveSlot, kSourceSlot), VolumeRenameResult::Ok);
    EXPECT_FALSE(pathExists(newer));
    // The new archive now sits under the old main name, and the stale ARCH1.DAT1 beyond its single
    // volume is gone.
    EXPECT_EQ(fileSize(path).valueOr(-1), 182);
    EXPECT_FALSE(pathExists(path + "1"));
}

TEST_F(VolumeSetTest, FinalizeReportsHeaderWriteFailureAndCanBeRetried)
{
    const std::string path = archivePath();
    ASSERT_EQ(m_volumes.VolumeCreate(kArchiveSlot, path, 200), VolumeCreateResult::Ok);
    const Bytes data = RandomBytes(300, 13);
    ASSERT_EQ(m_volumes.VolumeWrite(kArchiveSlot, data.data(), data.size(), true), VolumeIoResult::Ok);
    // 432 = 132 + 300: the header area plus the data, over volumes of 200, 200 and 32 bytes.
    m_volumes.shared().nameBlockPosition = 432;
    m_volumes.shared().commentPosition = 432;
    {
        // The second write fails while the header copies are written.
        FaultGuard fault(FileOperation::Write, 2, ENOSPC);
        EXPECT_EQ(m_volumes.VolumeFinalize(kArchiveSlot), VolumeCloseResult::HeaderWriteFailed);
    }
    // A finalize that failed leaves the file without the read-only mark that finished archives
    // carry.
    EXPECT_EQ(readAttributes(path).valueOr(0) & kAttributeReadOnly, 0) << "not marked finished";
    // Calling finalize again on the same open set completes the header.
    ASSERT_EQ(m_volumes.VolumeFinalize(kArchiveSlot), VolumeCloseResult::Ok);
    ASSERT_EQ(m_volumes.VolumeOpen(kArchiveSlot, path), VolumeOpenResult::Ok);
    EXPECT_EQ(m_volumes.volumeCount(kArchiveSlot), 3);
    EXPECT_EQ(m_volumes.VolumeTotalLength(kArchiveSlot), 432);
}

} // namespace
} // namespace zorv::test
