/*
 * Tests loadKeyFile, which reads a key text from a key file or, when the user agrees, from the
 * numbered copies after it, and reports each step through a callback. A key file starts with a
 * 156-byte block holding the key text, a "<" mark and dashes. Each failure asks the user, who can
 * go on to the next copy, retry the same file, answer all later failures of that kind alike, or
 * break. A failed load leaves the key text zeroed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "KeyFileTestSupport.h"
#include "keys/files/KeyFileLoad.h"
#include "keys/files/KeyFileSave.h"
#include "platform/FaultInjection.h"

namespace zorv {
namespace {

using KeyText = std::array<char, kKeyTextMaximum>;

// Builds a well-formed key file: the key text, "<", dashes up to 156 bytes, the fixed 20-byte text
// written after the block, and then spacing bytes of '*'.
std::string keyFile(const std::string& key, std::size_t spacing = 0)
{
    return key + "<" + std::string(155 - key.size(), '-') + "sxa58dvb3k2z74gp9eck" + std::string(spacing, '*');
}

// These helpers give the exact question texts; each names the failed file and the copy that would
// be tried next.
std::string openFailure(const std::string& current, const std::string& next)
{
    return "No access in opening key file " + current + ". Try to load key from next file " + next + " ?";
}

std::string readFailure(const std::string& current, const std::string& next)
{
    return "No access in reading first 156 bytes from key file " + current + ". Try to load key from next file " +
           next + " ?";
}

std::string formatError(const std::string& current, const std::string& next)
{
    return "Key loaded from file " + current + " has incorrect format. Try to load key from next file " + next + " ?";
}

class KeyFileLoadTest : public ::testing::Test {
protected:
    // keyText starts as all 'x' so that a test can see whether a failed load zeroed it.
    KeyFileLoadTest() { keyText.fill('x'); }

    KeyLoadResult load(const std::string& name)
    {
        steps.clear();
        // Records the step and file number the callback reports, so tests can check the order of
        // steps.
        return loadKeyFile(name, keyText, port,
                           [this](KeyLoadStep step, unsigned fileNumber) { steps.emplace_back(step, fileNumber); });
    }
    std::string loadedText(const KeyLoadResult& result) const
    {
        return std::string(keyText.data(), result.keyTextLength);
    }
    bool keyTextZero() const
    {
        return std::all_of(keyText.begin(), keyText.end(), [](char c) { return c == 0; });
    }
    std::string file(const std::string& name) const { return folder.file(name); }

    test::TemporaryFolder folder;
    test::StrictInteraction port;
    KeyText keyText{};
    std::vector<std::pair<KeyLoadStep, unsigned>> steps;
};

TEST_F(KeyFileLoadTest, FirstCopyFallsBackThroughTheSet)
{
    // Only the third copy exists: KEY.TXT and KEY_1.TXT fail to open, and each is answered Yes to
    // try the next file.
    test::writeFile(file("KEY_2.TXT"), keyFile("third copy", 50000));
    port.expectQuestion(openFailure(file("KEY.TXT"), file("KEY_1.TXT")), kButtonYes);
    port.expectQuestion(openFailure(file("KEY_1.TXT"), file("KEY_2.TXT")), kButtonYes);

    const KeyLoadResult result = load(file("KEY.TXT"));
    EXPECT_TRUE(port.allQuestionsAsked());
    ASSERT_TRUE(result.loaded);
    EXPECT_EQ(loadedText(result), "third copy");
    EXPECT_EQ(result.fileNumber, 3u);
    EXPECT_EQ(result.loadedFrom, file("KEY_2.TXT"));
    using S = KeyLoadStep;
    // Started carries 0, each Reading carries the 1-based number of the file tried, and Loaded
    // carries the number of the file that held the key.
    EXPECT_EQ(steps, (std::vector<std::pair<S, unsigned>>{
                         {S::Started, 0}, {S::Reading, 1}, {S::Reading, 2}, {S::Reading, 3}, {S::Loaded, 3}}));
    EXPECT_EQ(port.messages()[0].kind, MessageKind::Error);
    EXPECT_EQ(port.messages()[0].buttons, kButtonYes | kButtonRetry | kButtonBreak);
}

TEST_F(KeyFileLoadTest, LaterCopyNeverGoesBackToTheFirst)
{
    test::writeFile(file("KEY.TXT"), keyFile("first copy"));
    test::writeFile(file("KEY_2.TXT"), keyFile("third copy"));
    // Starting from KEY_1.TXT, the set goes on to KEY_2.TXT. The existing KEY.TXT is never tried,
    // so only one question is asked.
    port.expectQuestion(openFailure(file("KEY_1.TXT"), file("KEY_2.TXT")), kButtonYes);
    const KeyLoadResult result = load(file("KEY_1.TXT"));
    EXPECT_TRUE(port.allQuestionsAsked());
    EXPECT_EQ(loadedText(result), "third copy");
    EXPECT_EQ(port.messages().size(), 1u);
}

// Files that do not hold a key, each refused with its message; Break ends the load with
// nothing left in the key text.
TEST_F(KeyFileLoadTest, BadFilesAreRefused)
{
    struct Case {
        const char* what;
        std::string content;
        bool isFolder;
        bool readFault;
        std::string (*message)(const std::string&, const std::string&);
        int buttons;
    };
    const int readButtons = kButtonYes | kButtonRetry | kButtonYesToAll | kButtonBreak;
    const int formatButtons = kButtonYes | kButtonYesToAll | kButtonBreak;
    // 155 bytes is one short of the block, so that file fails as a read. A file with no "<", or
    // with "<" first, holds no key text and is a format error. A folder fails as an open, whose
    // question offers no Yes to All.
    const Case cases[] = {
        {"155 bytes", std::string(154, 'k') + "<", false, false, readFailure, readButtons},
        {"empty", "", false, false, readFailure, readButtons},
        {"a folder", "", true, false, openFailure, kButtonYes | kButtonRetry | kButtonBreak},
        {"read fails", keyFile("fine"), false, true, readFailure, readButtons},
        {"no <", std::string(200, 'k'), false, false, formatError, formatButtons},
        {"< first", "<" + std::string(155, '-'), false, false, formatError, formatButtons},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The case's index in the array, &c - cases, gives each case its own file name; the next
        // copy's name puts _1 before the extension.
        const std::string name = file(std::string("bad-") + std::to_string(&c - cases) + ".key");
        if (c.isFolder)
            std::filesystem::create_directory(name);
        else
            test::writeFile(name, c.content);
        // Refilled with 'x' so that each case shows afresh that a failed load zeroes the key text.
        keyText.fill('x');
        const std::string next = file(std::string("bad-") + std::to_string(&c - cases) + "_1.key");
        port.expectQuestion(c.message(name, next), kButtonBreak);
        // Only the read-fault case arms a guard, so that its otherwise well-formed file fails to
        // read.
        const FaultGuard fault = c.readFault ? FaultGuard(FileOperation::Read, 1, EIO) : FaultGuard();
        const KeyLoadResult result = load(name);
        EXPECT_TRUE(port.allQuestionsAsked());
        EXPECT_FALSE(result.loaded);
        EXPECT_TRUE(keyTextZero());
        EXPECT_EQ(port.messages().back().buttons, c.buttons);
        EXPECT_EQ(steps.back(), std::make_pair(KeyLoadStep::Failed, 0u));
    }
}

// "Yes to All" answers the later failures of the same kind in this load only.
TEST_F(KeyFileLoadTest, YesToAllSkipsLaterFailuresOfTheSameKind)
{
    // k.txt and k_1.txt are too short to read, k_2.txt and k_3.txt have no "<", and k_4.txt holds
    // a key text that itself contains "<".
    test::writeFile(file("k.txt"), "short");
    test::writeFile(file("k_1.txt"), "short too");
    test::writeFile(file("k_2.txt"), std::string(156, '-'));
    test::writeFile(file("k_3.txt"), std::string(156, '='));
    test::writeFile(file("k_4.txt"), keyFile("a<b"));
    // Yes to All on the first read failure answers k_1.txt's failure without asking, and Yes to
    // All on the format error of k_2.txt answers k_3.txt's, so the key comes from the fifth file.
    port.expectQuestion(readFailure(file("k.txt"), file("k_1.txt")), kButtonYesToAll);
    port.expectQuestion(formatError(file("k_2.txt"), file("k_3.txt")), kButtonYesToAll);
    const KeyLoadResult result = load(file("k.txt"));
    EXPECT_TRUE(port.allQuestionsAsked());
    EXPECT_EQ(loadedText(result), "a<b");
    EXPECT_EQ(result.fileNumber, 5u);

    // A new load asks again.
    port.expectQuestion(readFailure(file("k.txt"), file("k_1.txt")), kButtonBreak);
    EXPECT_FALSE(load(file("k.txt")).loaded);
    EXPECT_TRUE(port.allQuestionsAsked());
}

TEST_F(KeyFileLoadTest, RetryReadsTheSameFileAgain)
{
    test::writeFile(file("k.txt"), keyFile("retried"));
    port.expectQuestion(openFailure(file("k.txt"), file("k_1.txt")), kButtonRetry);
    // Only the first open fails, so Retry opens the same file again and the key comes from file
    // number 1.
    const FaultGuard fault(FileOperation::Open, 1, EACCES);
    const KeyLoadResult result = load(file("k.txt"));
    EXPECT_TRUE(port.allQuestionsAsked());
    EXPECT_EQ(loadedText(result), "retried");
    EXPECT_EQ(result.fileNumber, 1u);
    // keyLoadStatusText puts the key's number first and adds the file number only for Reading.
    EXPECT_EQ(keyLoadStatusText(KeyLoadStep::Reading, 2, 1), "Key 2 -- Loading file No 1");
    EXPECT_EQ(keyLoadStatusText(KeyLoadStep::Started, 2, 0), "Key 2 -- Loading...");
    EXPECT_EQ(keyLoadStatusText(KeyLoadStep::Failed, 2, 0), "Key 2 -- Errors in loading");
    EXPECT_EQ(keyLoadStatusText(KeyLoadStep::Loaded, 2, 1), "Key 2 -- Loaded");
}

// What the save writes, the load reads from every copy, under a folder with a dot in its name.
TEST_F(KeyFileLoadTest, EveryCopyOfASavedKeyLoads)
{
    const test::ScopedConfigHome config(file("config"));
    const std::string keys = file(".keys.d");
    std::filesystem::create_directory(keys);
    // A 155-character key text fills the block right up to the mark, the longest key that can be
    // saved.
    const std::string key(155, 'Q');
    const std::string name = keys + "/param";
    KeySaveRequest request;
    request.keyText = key;
    request.fileName = name;
    request.copies = 3;
    request.spacingKB = 1;
    port.expectQuestion("Save 3 copies of key with 1 KB space to file " + keys + "/param?", kButtonYes);
    ASSERT_EQ(saveKeyFiles(request, port).outcome, KeySaveOutcome::Saved);

    for (const char* name : {"/param", "/param_1", "/param_2"}) {
        SCOPED_TRACE(name);
        const KeyLoadResult result = load(keys + name);
        EXPECT_EQ(loadedText(result), key);
        // Each copy is the first file of its own set, so each load succeeds at file number 1.
        EXPECT_EQ(result.fileNumber, 1u);
    }
}

} // namespace
} // namespace zorv
