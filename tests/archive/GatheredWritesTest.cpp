#include <gtest/gtest.h>

#include <csignal>
#include <optional>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ArchiveWriterFixture.h"
#include "platform/FaultInjection.h"
#include "platform/FileSystem.h"

namespace zorv::test {
namespace {

// A plain write gathers the records of many files into few writes. Where the archive stops
// growing (here at a file-size limit, as on a full disk), the question names the file whose
// record met the limit and says whether its record could even start, exactly as writing
// one record at a time does; after Retry everything is in the archive.
class GatheredWritesTest : public ArchiveWriterFixture {
protected:
    GatheredWritesTest()
    {
        // Past the limit a write fails with EFBIG instead of ending the process.
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGXFSZ, &ignore, &m_previousSignal);
        getrlimit(RLIMIT_FSIZE, &m_unlimited);
        for (int i = 0; i < 40; ++i) {
            m_names.push_back("f" + std::to_string(100 + i) + ".txt");
            // File 20 is larger than the gathering, which goes out behind in its middle.
            m_contents.push_back(TextBytes(i == 20 ? 2'600'000 : 40'000 + 997 * static_cast<std::size_t>(i)));
            makeFile(m_names.back(), m_contents.back());
        }
    }
    ~GatheredWritesTest() override
    {
        setrlimit(RLIMIT_FSIZE, &m_unlimited);
        sigaction(SIGXFSZ, &m_previousSignal, nullptr);
    }

    struct Run {
        ArchiveWriteEnd end = ArchiveWriteEnd::Aborted;
        std::vector<std::string> messages;
        std::vector<std::int64_t> recordStarts;
        std::vector<std::int16_t> scanMarks;
    };

    // Writes every file; with limit >= 0 the archive cannot grow past it until the first
    // question, which is given the answer once the limit is lifted. With a blocked volume
    // (a folder where that volume would be made) there is a question too, answered once
    // the folder is gone.
    Run write(bool oneAtATime, std::int64_t limit, const std::string& name, int answer = kButtonRetry,
              std::int64_t volumeSize = kNoVolumeLimit, const std::string& blockedVolume = "")
    {
        m_list.ChainClear();
        select(m_names);
        m_port.onQuestion = [this, blockedVolume](const std::string&) {
            setrlimit(RLIMIT_FSIZE, &m_unlimited);
            if (!blockedVolume.empty())
                ::rmdir(blockedVolume.c_str());
        };
        if (!blockedVolume.empty()) {
            EXPECT_EQ(::mkdir(blockedVolume.c_str(), 0700), 0);
        }
        if (limit >= 0 || !blockedVolume.empty())
            m_port.expectQuestion("", answer);
        const std::size_t before = messageTexts().size();
        // Counting file operations makes every write go out on its own.
        std::optional<FaultGuard> counting;
        if (oneAtATime)
            counting.emplace();
        if (limit >= 0) {
            rlimit limited = m_unlimited;
            limited.rlim_cur = static_cast<rlim_t>(limit);
            EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
        }
        Run run;
        ArchiveWriteRequest writeRequest = request(name);
        writeRequest.volumeSize = volumeSize;
        run.end = create(writeRequest).end;
        setrlimit(RLIMIT_FSIZE, &m_unlimited);
        const std::vector<std::string> texts = messageTexts();
        run.messages.assign(texts.begin() + static_cast<std::ptrdiff_t>(before), texts.end());
        for (const SelectionEntry* entry = m_list.head(); entry != nullptr; entry = entry->next()) {
            if (isFileKind(entry->kind())) {
                run.recordStarts.push_back(entry->dataPosition());
                run.scanMarks.push_back(entry->pendingScan());
            }
        }
        return run;
    }

    void expectEveryFile(const std::string& name)
    {
        const std::string out = extractAll(m_folder.file(name));
        ASSERT_FALSE(out.empty());
        for (std::size_t i = 0; i < m_names.size(); ++i)
            EXPECT_TRUE(ReadWholeFile(out + "/" + m_names[i]) == m_contents[i]) << m_names[i];
    }

    std::vector<std::string> m_names;
    std::vector<Bytes> m_contents;
    rlimit m_unlimited{};
    struct sigaction m_previousSignal {};
};

TEST_F(GatheredWritesTest, AFailureIsAskedAboutAtTheFileItBelongsTo)
{
    const Run clean = write(false, -1, "clean.dat");
    ASSERT_EQ(clean.end, ArchiveWriteEnd::Finished);
    expectEveryFile("clean.dat");

    struct Case {
        std::size_t file;
        std::int64_t intoRecord;
        const char* question;
    };
    // Files 3 and 5 lie before the first point where gathered bytes are written; 12 lies in
    // the second write, which is still on its way when the third is handed over; 20 is met
    // inside a write that began in its own middle; 30 lies after all of these, so the
    // writing goes back only that far.
    const Case cases[] = {
        {3, 10, ". Encryption cannot proceed"},
        {5, 30'000, ". There may be little free disk space. Skip this file?"},
        {12, 1'000, ". There may be little free disk space. Skip this file?"},
        {20, 2'000'000, ". There may be little free disk space. Skip this file?"},
        {30, 24, ". There may be little free disk space. Skip this file?"},
    };
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(m_names[c.file]);
        const std::int64_t limit = clean.recordStarts[c.file] + c.intoRecord;
        const std::string expected = "No accesss in writing encrypted version of file " + source(m_names[c.file]) +
                                     " to archive " + m_folder.file("g" + std::to_string(number) + ".dat") + c.question;
        const Run gathered = write(false, limit, "g" + std::to_string(number) + ".dat");
        EXPECT_EQ(gathered.end, ArchiveWriteEnd::Finished);
        ASSERT_FALSE(gathered.messages.empty());
        EXPECT_EQ(gathered.messages.front(), expected);
        EXPECT_EQ(gathered.recordStarts, clean.recordStarts);
        expectEveryFile("g" + std::to_string(number) + ".dat");

        const Run single = write(true, limit, "s" + std::to_string(number) + ".dat");
        ASSERT_FALSE(single.messages.empty());
        EXPECT_EQ(single.messages.front(), "No accesss in writing encrypted version of file " +
                                               source(m_names[c.file]) + " to archive " +
                                               m_folder.file("s" + std::to_string(number) + ".dat") + c.question);
        ++number;
    }
}

// A volume that cannot be made, met by a write that goes out behind the cipher, is asked
// about at the file whose record crosses into it, as writing one record at a time asks;
// after Retry every file is in the volumes.
TEST_F(GatheredWritesTest, AVolumeThatCannotBeMadeIsAskedAboutAtTheFileThatCrossesIntoIt)
{
    const std::int64_t volumeSize = 400'000;
    const Run clean = write(false, -1, "clean.dat", kButtonRetry, volumeSize);
    ASSERT_EQ(clean.end, ArchiveWriteEnd::Finished);
    // The file whose record begins in volume 1 and ends in volume 2, in the second write
    // that goes out behind.
    std::size_t crossing = 0;
    while (crossing + 1 < clean.recordStarts.size() && clean.recordStarts[crossing + 1] <= 2 * volumeSize)
        ++crossing;
    ASSERT_GT(clean.recordStarts[crossing], volumeSize);

    std::vector<std::string> questions;
    for (const bool oneAtATime : {false, true}) {
        const std::string name = oneAtATime ? "single.dat" : "gathered.dat";
        // The new archive is written under its temporary name until it is verified.
        const Run run = write(oneAtATime, -1, name, kButtonRetry, volumeSize, m_folder.file("~~" + name + "2"));
        EXPECT_EQ(run.end, ArchiveWriteEnd::Finished) << name;
        EXPECT_EQ(run.recordStarts, clean.recordStarts) << name;
        ASSERT_FALSE(run.messages.empty()) << name;
        const std::string naming = source(m_names[crossing]) + " to archive " + m_folder.file(name);
        const std::size_t at = run.messages.front().find(naming);
        ASSERT_NE(at, std::string::npos) << run.messages.front();
        questions.push_back(std::string(run.messages.front()).replace(at, naming.size(), "FILE to archive ARCHIVE"));
        expectEveryFile(name);
    }
    EXPECT_EQ(questions[0], questions[1]);
}

// A file skipped after its gathered record failed is left out and not marked as encrypted,
// so that wiping after encryption leaves it alone.
TEST_F(GatheredWritesTest, ASkippedFileIsNeitherInTheArchiveNorMarkedEncrypted)
{
    const Run clean = write(false, -1, "clean.dat");
    ASSERT_EQ(clean.end, ArchiveWriteEnd::Finished);
    const std::size_t skipped = 7;
    const Run run = write(false, clean.recordStarts[skipped] + 5'000, "skip.dat", kButtonYes);
    EXPECT_EQ(run.end, ArchiveWriteEnd::FinishedWithErrors);
    for (std::size_t i = 0; i < m_names.size(); ++i) {
        SCOPED_TRACE(m_names[i]);
        EXPECT_EQ(run.scanMarks[i] == kScanEncrypted, i != skipped);
    }
    const std::string out = extractAll(m_folder.file("skip.dat"));
    ASSERT_FALSE(out.empty());
    for (std::size_t i = 0; i < m_names.size(); ++i) {
        SCOPED_TRACE(m_names[i]);
        EXPECT_EQ(pathExists(out + "/" + m_names[i]), i != skipped);
    }
}

} // namespace
} // namespace zorv::test
