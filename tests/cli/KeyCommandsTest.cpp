/*
 * Drives the key commands through runTool and checks their output. generate prints or saves key
 * texts whose length and characters follow --size and --sets, writes numbered copies and records
 * them in the saved-keys list. entropy prints a bit estimate and two break times, and join merges
 * at least two distinct keys into one key whose text does not depend on input order. Keys enter
 * through a KeyPipe descriptor or, with -p, through standard input, and each outcome is judged by
 * exit status and the two streams.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string_view>

#include "CliTestSupport.h"
#include "ScopedUmask.h"
#include "cli/ExitStatus.h"

namespace zorv::cli {
namespace {

using test::contains;
using test::KeyPipe;
using test::readFileIfPresent;
using test::runTool;
using test::TemporaryFolder;
using test::ToolRun;
using test::writeFile;

// The three character groups a generated key may use; both letter groups leave out i, l and o, so
// each holds 23 letters.
constexpr std::string_view kDigits = "0123456789";
constexpr std::string_view kLower = "abcdefghjkmnpqrstuvwxyz";
constexpr std::string_view kUpper = "ABCDEFGHJKMNPQRSTUVWXYZ";

bool holdsAnyOf(const std::string& text, std::string_view characters)
{
    return text.find_first_of(characters) != std::string::npos;
}

// The key text of a run that prints one: the output without its line end.
std::string printedKey(const ToolRun& run)
{
    EXPECT_EQ(run.status, kExitSuccess) << run.err;
    EXPECT_TRUE(!run.out.empty() && run.out.back() == '\n');
    // Cuts at the first line end, so only the first printed line counts as the key.
    return run.out.substr(0, run.out.find('\n'));
}

TEST(KeyGenerate, KeyTextHasTheLengthAndCharactersOfSizeAndSets)
{
    struct Case {
        std::vector<std::string> options;
        std::size_t length;
        bool digits, lower, upper;
    };
    // The lengths match the fewest characters whose choices cover --size bytes (16 by default):
    // 128 bits over 33 digits and lower letters needs 26, over 10 digits 39, over 23 letters 29,
    // over all 56 characters 23, and 512 bits over digits needs 155.
    const Case cases[] = {
        {{}, 26, true, true, false},
        {{"--sets", "digits"}, 39, true, false, false},
        {{"--sets", "lower"}, 29, false, true, false},
        {{"--sets", "upper,lower,digits"}, 23, true, true, true},
        {{"--size", "64", "--sets", "digits"}, 155, true, false, false},
        // Two characters cannot hold all three groups: the text gets a third.
        {{"--size", "1", "--sets", "digits,lower,upper"}, 3, true, true, true},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"key", "generate"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const std::string key = printedKey(runTool(args));
        SCOPED_TRACE(key);
        EXPECT_EQ(key.size(), c.length);
        std::string allowed;
        // A group must show up exactly when it was selected, and the allowed set built here
        // rejects any other character.
        for (const auto& [selected, group] : {std::pair{c.digits, kDigits}, {c.lower, kLower}, {c.upper, kUpper}}) {
            EXPECT_EQ(holdsAnyOf(key, group), selected);
            if (selected)
                allowed += group;
        }
        EXPECT_EQ(key.find_first_not_of(allowed), std::string::npos);
    }
    // Two runs with the same options must give different keys.
    EXPECT_NE(printedKey(runTool({"key", "generate"})), printedKey(runTool({"key", "generate"})));
}

TEST(KeyGenerate, BadOptionsAreUsageErrors)
{
    // Sizes outside 1 to 64 or with trailing text, an unknown or empty set, copies without -o,
    // zero copies and negative spacing are all refused before anything is printed.
    for (const std::vector<std::string>& options :
         std::vector<std::vector<std::string>>{{"--size", "0"},
                                               {"--size", "65"},
                                               {"--size", "16bytes"},
                                               {"--sets", "digits,symbols"},
                                               {"--sets", ""},
                                               {"--copies", "2"},
                                               {"-o", "key.txt", "--copies", "0"},
                                               {"-o", "key.txt", "--spacing", "-1"}}) {
        std::vector<std::string> args = {"key", "generate"};
        args.insert(args.end(), options.begin(), options.end());
        // The first and last word together tell the cases apart in a failure report.
        SCOPED_TRACE(options.front() + " " + options.back());
        const ToolRun run = runTool(args);
        EXPECT_EQ(run.status, kExitUsage);
        EXPECT_TRUE(run.out.empty());
    }
}

TEST(KeyGenerate, SavesKeyFilesThroughTheKeyFileFormat)
{
    TemporaryFolder folder;
    const std::string keyFile = folder.file("key.txt");
    const ToolRun run = runTool({"key", "generate", "--size", "8", "-o", keyFile, "--copies", "3", "--spacing", "2"});
    ASSERT_EQ(run.status, kExitSuccess) << run.err;
    EXPECT_TRUE(run.out.empty()) << "a saved key is not printed";

    std::string key;
    for (const char* name : {"key.txt", "key_1.txt", "key_2.txt"}) {
        const std::optional<std::string> content = readFileIfPresent(folder.file(name));
        ASSERT_TRUE(content) << name;
        // Each copy is a 156-byte key block, a 20-byte fixed text and, for --spacing 2, 2000
        // asterisks.
        ASSERT_EQ(content->size(), 156u + 20u + 2000u);
        const std::size_t end = content->find('<');
        if (key.empty())
            key = content->substr(0, end);
        EXPECT_EQ(content->substr(0, end), key);
        // Within the key block, dashes fill from the character after '<' up to byte 155; with a
        // 13-character key that makes 142 dashes.
        EXPECT_EQ(content->substr(end + 1, 155 - end), std::string(155 - end, '-'));
        EXPECT_EQ(content->substr(156, 20), "sxa58dvb3k2z74gp9eck");
        EXPECT_EQ(content->substr(176), std::string(2000, '*'));
    }
    // 64 bits over 33 characters needs 13.
    EXPECT_EQ(key.size(), 13u);
    // The saved-keys list gets the full path of every copy, each followed by CR LF, in copy order.
    EXPECT_EQ(readFileIfPresent(folder.file("config/zorv-ds/saved-keys.txt")),
              keyFile + "\r\n" + folder.file("key_1.txt") + "\r\n" + folder.file("key_2.txt") + "\r\n");

    // Without a header and spacing a copy is the key block alone; an existing key file is kept.
    const ToolRun bare =
        runTool({"key", "generate", "-o", folder.file("bare.txt"), "--copies", "1", "--spacing", "0", "--no-header"});
    EXPECT_EQ(bare.status, kExitSuccess) << bare.err;
    EXPECT_EQ(std::filesystem::file_size(folder.file("bare.txt")), 156u);
    // -y does not make generate overwrite: the run fails and the first copy still starts with the
    // earlier key.
    const ToolRun again = runTool({"key", "generate", "-y", "-o", keyFile, "--copies", "1"});
    EXPECT_EQ(again.status, kExitFailed);
    EXPECT_EQ(readFileIfPresent(keyFile)->substr(0, key.size()), key);
}

// Under the usual umask 022 every copy is its owner's alone and read-only, and so is the
// list of saved key files.
TEST(KeyGenerate, KeyFilesAndTheirListAreTheOwnersAlone)
{
    // The umask is set before the folder and files exist, so the expected modes do not depend on
    // the umask the test process started with.
    const zorv::test::ScopedUmask umask(022);
    TemporaryFolder folder;
    const ToolRun run = runTool({"key", "generate", "-o", folder.file("k.txt"), "--copies", "3"});
    ASSERT_EQ(run.status, kExitSuccess) << run.err;
    for (const char* name : {"k.txt", "k_1.txt", "k_2.txt"})
        EXPECT_EQ(zorv::test::permissionsOf(folder.file(name)), 0400) << name;
    EXPECT_EQ(zorv::test::permissionsOf(folder.file("config/zorv-ds/saved-keys.txt")), 0600);
}

TEST(KeyEntropy, PrintsBitsAndTimesToBreak)
{
    struct Case {
        std::string key;
        std::string expected;
    };
    const Case cases[] = {
        // An estimate of nothing counts as one byte for the first key of a set.
        {"a", "8 bits\nby a computer 1 bln processors 1000 GHz is under 1 second\n"
              "by a computer 10 processors 10 GHz: under 1 second\n"},
        {"abcdefgh12345", "64 bits\nby a computer 1 bln processors 1000 GHz is under 1 second\n"
                          "by a computer 10 processors 10 GHz: about 3 years\n"},
        {"k3j5h7g9f2d4s6a8q1w3e5r7t9", "128 bits\nby a computer 1 bln processors 1000 GHz is about 10^10 years\n"
                                       "by a computer 10 processors 10 GHz: about 10^20 years\n"},
        // 11 characters in 21 bytes of UTF-8, each beyond ASCII one symbol of "other": 65^11
        // texts less those of one class, between 256^8 and 256^9.
        {"\u041a\u043b\u044e\u0447-\u00fc\u20ac-\U0001F600 x",
         "64 bits\nby a computer 1 bln processors 1000 GHz is under 1 second\n"
         "by a computer 10 processors 10 GHz: about 3 years\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // The pipe text ends with a newline, as a typed key would.
        const KeyPipe pipe(c.key + "\n");
        const ToolRun fromPipe = runTool({"key", "entropy", "--key-fd", pipe.fd()});
        EXPECT_EQ(fromPipe.status, kExitSuccess) << fromPipe.err;
        EXPECT_EQ(fromPipe.out, c.expected);
        // -p reads the same key from standard input and must give the same report.
        const ToolRun typed = runTool({"key", "entropy", "-p"}, c.key + "\n");
        EXPECT_EQ(typed.out, c.expected);
    }

    // Two keys in one descriptor are a failure for entropy, while no key source or --no-key is a
    // usage error.
    const KeyPipe two("one\ntwo\n");
    EXPECT_EQ(runTool({"key", "entropy", "--key-fd", two.fd()}).status, kExitFailed);
    EXPECT_EQ(runTool({"key", "entropy"}).status, kExitUsage);
    EXPECT_EQ(runTool({"key", "entropy", "--no-key"}).status, kExitUsage);
}

TEST(KeyJoin, AccumulatedKeyDependsOnTheSetOfKeysNotTheirOrder)
{
    // k1 is the key the entropy test rates at 128 bits.
    const std::string k1 = "k3j5h7g9f2d4s6a8q1w3e5r7t9";
    const std::string k2 = "pass phrase";
    const std::string k3 = "8d7c6b5a4";
    const auto join = [](const std::string& keys, std::vector<std::string> options = {}) {
        const KeyPipe pipe(keys);
        std::vector<std::string> args = {"key", "join", "--key-fd", pipe.fd()};
        args.insert(args.end(), options.begin(), options.end());
        return runTool(args);
    };

    const ToolRun joined = join(k1 + "\n" + k2 + "\n" + k3 + "\n");
    const std::string key = printedKey(joined);
    EXPECT_EQ(key.size(), 26u) << "the largest key, 128 bits, sets the size";
    EXPECT_TRUE(contains(joined.err, "Information: 3 keys were joined into 128-bit accumulated key."));
    EXPECT_EQ(printedKey(join(k3 + "\n" + k1 + "\n" + k2 + "\n")), key);
    // With upper letters only, the same 128 bits need 29 characters, as with lower letters alone.
    const std::string upper = printedKey(join(k1 + "\n" + k2 + "\n" + k3 + "\n", {"--sets", "upper"}));
    EXPECT_EQ(upper.size(), 29u);
    EXPECT_EQ(upper.find_first_not_of(kUpper), std::string::npos);

    // One key alone fails, and so do two equal keys; the equal pair prints nothing on standard
    // output.
    const ToolRun single = join(k1 + "\n");
    EXPECT_EQ(single.status, kExitFailed);
    EXPECT_TRUE(
        contains(single.err, "Caution: \"Join keys\" function can be used only when at least 2 keys are input"));
    const ToolRun identical = join(k1 + "\n" + k1 + "\n");
    EXPECT_EQ(identical.status, kExitFailed);
    EXPECT_TRUE(contains(identical.err, "Caution: Input keys are likely identical"));
    EXPECT_TRUE(identical.out.empty());
}

} // namespace
} // namespace zorv::cli
