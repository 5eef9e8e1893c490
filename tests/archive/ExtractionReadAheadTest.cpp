#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "ExtractionFixture.h"
#include "archive/ExtractionMessages.h"
#include "archive/VolumeNames.h"
#include "platform/FileSystem.h"

namespace zorv::test {
namespace {

// Everything a run shows and leaves behind that must not depend on the number of threads.
struct RunRecord {
    std::vector<std::string> messages; // text, buttons and answer of each
    std::vector<std::string> details;
    ExtractionStatus status = ExtractionStatus::Clean;
    std::int64_t filesDone = 0;
    std::vector<std::string> failedFiles;
    std::map<std::string, Bytes> files;

    bool operator==(const RunRecord&) const = default;
};

struct ReadAheadCase {
    const char* name;
    bool compressed;
    ExtractionMode mode;
    std::int64_t volumeSize = 100'000'000;
};

// Forty files of mixed sizes (one empty, one too large to be read ahead) with two damaged
// records in the middle; the first damage is accepted, then the run is broken off: at
// the second damage when verifying, at a file in the way when writing.
class ExtractionReadAhead : public ExtractionFixture, public ::testing::WithParamInterface<ReadAheadCase> {
protected:
    static constexpr int kFiles = 40;
    static constexpr int kFirstDamaged = 12;
    static constexpr int kSecondDamaged = 25;
    static constexpr int kInTheWay = 30;

    std::string source() const { return m_folder.file("src"); }
    std::string chosen() const { return m_folder.file("out"); }
    std::string stored(int n) const { return source() + "/t/f" + std::to_string(n); }
    std::string target(int n) const { return chosen() + "/t/f" + std::to_string(n); }

    void SetUp() override
    {
        std::vector<ArchivedItem> items{{source() + "/t/", {}, kKindTopFolder}};
        for (int n = 0; n < kFiles; ++n) {
            Bytes content = n % 3 == 0 ? RandomBytes(100 + 997 * n, n) : TextBytes(50 + 3'001 * n);
            if (n == 7)
                content.clear();
            if (n == 9)
                content = RandomBytes(700'000, 9);
            items.push_back({stored(n), content, kKindFile});
            m_contents.push_back(content);
        }
        makeArchive(items, GetParam().compressed, GetParam().volumeSize);
        // A compressed record's length unit is authenticated on its own; a plain record
        // fails its MAC at the end.
        const std::int64_t at = GetParam().compressed ? 17 : 30;
        for (const int damaged : {kFirstDamaged, kSecondDamaged}) {
            const std::int64_t offset = entry(stored(damaged))->dataPosition() + at;
            const std::int64_t volumeSize = GetParam().volumeSize;
            FlipByte(VolumeName(m_archive, offset / volumeSize), offset % volumeSize);
        }
    }

    std::string damageQuestion(int n) const
    {
        const bool writing = GetParam().mode != ExtractionMode::VerifyOnly;
        return extraction_text::decryptionFailed(GetParam().compressed ? DecryptFileResult::LengthMacError
                                                                       : DecryptFileResult::MacError,
                                                 stored(n), writing ? target(n) : stored(n), m_archive);
    }

    RunRecord runWith(unsigned workers)
    {
        std::filesystem::remove_all(chosen());
        const bool writing = GetParam().mode != ExtractionMode::VerifyOnly;
        m_port.expectQuestion(damageQuestion(kFirstDamaged), kButtonYes);
        if (writing) {
            m_port.expectQuestion(damageQuestion(kSecondDamaged), kButtonYes);
            EXPECT_FALSE(createFolders(chosen() + "/t"));
            WriteWholeFile(target(kInTheWay), TextBytes(5));
            m_port.expectQuestion(extraction_text::fileExists(target(kInTheWay)), kButtonBreak);
        } else {
            m_port.expectQuestion(damageQuestion(kSecondDamaged), kButtonBreak);
        }
        const std::size_t messagesBefore = m_port.messages().size();
        const std::size_t detailsBefore = m_port.progressDetails().size();

        m_readAheadWorkers = workers;
        const ExtractionOutcome outcome = run(GetParam().mode, chosen());

        RunRecord record{{}, {}, outcome.status, outcome.filesDone, outcome.failedFiles, {}};
        for (std::size_t i = messagesBefore; i < m_port.messages().size(); ++i) {
            const auto& message = m_port.messages()[i];
            record.messages.push_back(message.text + " | " + std::to_string(message.buttons) + " | " +
                                      std::to_string(message.answer));
        }
        record.details.assign(m_port.progressDetails().begin() + static_cast<std::ptrdiff_t>(detailsBefore),
                              m_port.progressDetails().end());
        for (int n = 0; n < kFiles; ++n) {
            if (pathExists(target(n)))
                record.files[target(n)] = ReadWholeFile(target(n));
        }
        return record;
    }

    std::vector<Bytes> m_contents;
};

TEST_P(ExtractionReadAhead, EveryThreadCountGivesTheRunOfOne)
{
    const RunRecord alone = runWith(0);
    const bool writing = GetParam().mode != ExtractionMode::VerifyOnly;
    EXPECT_EQ(alone.status, ExtractionStatus::Broken);
    EXPECT_EQ(alone.messages.size(), writing ? 4u : 3u); // the questions and the summary
    EXPECT_EQ(alone.filesDone, writing ? kInTheWay - 2 : kSecondDamaged - 1);
    if (writing) {
        // Written in full up to the file in the way, which is left as it was; none after it,
        // and nothing of the two damaged files.
        EXPECT_EQ(alone.files.size(), static_cast<std::size_t>(kInTheWay + 1 - 2));
        EXPECT_EQ(alone.files.count(target(kFirstDamaged)) + alone.files.count(target(kSecondDamaged)), 0u);
        for (int n = 0; n < kInTheWay; ++n) {
            if (n != kFirstDamaged && n != kSecondDamaged) {
                EXPECT_EQ(alone.files.at(target(n)), m_contents[n]) << n;
            }
        }
        EXPECT_EQ(alone.files.at(target(kInTheWay)), TextBytes(5));
        EXPECT_EQ(alone.failedFiles, (std::vector<std::string>{target(kFirstDamaged), target(kSecondDamaged)}));
    } else {
        EXPECT_TRUE(alone.files.empty());
    }

    for (const unsigned workers : {1u, 2u, 5u})
        EXPECT_EQ(runWith(workers), alone) << workers << " workers";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExtractionReadAhead,
    ::testing::Values(ReadAheadCase{"PlainWriting", false, ExtractionMode::ChosenLocation},
                      ReadAheadCase{"CompressedWriting", true, ExtractionMode::ChosenLocation},
                      ReadAheadCase{"PlainVerifying", false, ExtractionMode::VerifyOnly},
                      ReadAheadCase{"CompressedVerifying", true, ExtractionMode::VerifyOnly},
                      // Records and the megabyte read ahead cross volumes.
                      ReadAheadCase{"PlainWritingInVolumes", false, ExtractionMode::ChosenLocation, 150'000},
                      ReadAheadCase{"CompressedVerifyingInVolumes", true, ExtractionMode::VerifyOnly, 150'000}),
    [](const ::testing::TestParamInfo<ReadAheadCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace zorv::test
