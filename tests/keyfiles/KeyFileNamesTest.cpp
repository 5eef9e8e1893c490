/*
 * Tests the key file format helpers and how key file names are made. buildKeyBlock lays out the
 * 156-byte block, and keyTextLengthInBlock finds the key text in it. splitExtension, keyCopyName
 * and KeyFileCandidates name the numbered copies of a key, while withTextExtension and the
 * proposed-name helpers suggest names to the user.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "KeyFileTestSupport.h"
#include "keys/files/KeyFileFormat.h"
#include "keys/files/KeyFileNames.h"

namespace zorv {
namespace {

TEST(KeyBlock, KeyThenMarkThenFillerTo156Bytes)
{
    KeyBlock block{};
    // A 3-character key text fills bytes 0 to 2, the mark is byte 3, and the 152 remaining bytes
    // are dashes.
    ASSERT_TRUE(buildKeyBlock("abc", block));
    EXPECT_EQ(std::string(block.data(), 4), "abc<");
    EXPECT_EQ(std::string(block.data() + 4, 152), std::string(152, '-'));

    const std::string longest(155, 'k');
    ASSERT_TRUE(buildKeyBlock(longest, block));
    EXPECT_EQ(std::string(block.data(), block.size()), longest + "<");

    // An empty key text is refused, and so is one of 156 characters, which leaves no room for the
    // mark; in both cases the block stays all zero.
    KeyBlock untouched{};
    EXPECT_FALSE(buildKeyBlock("", untouched));
    EXPECT_FALSE(buildKeyBlock(std::string(156, 'k'), untouched));
    EXPECT_EQ(untouched, KeyBlock{});
}

TEST(KeyBlock, KeyTextEndsAtTheLastMark)
{
    struct Case {
        std::string content;
        std::size_t length;
    };
    // The length is the position of the last "<", so it is 0 when there is no mark or when the
    // mark is the first byte.
    for (const Case& c : {Case{"key<" + std::string(152, '-'), 3},
                          Case{"a<b<" + std::string(152, '-'), 3}, // a key text may hold "<" itself
                          Case{std::string(155, 'k') + "<", 155}, Case{std::string(156, 'k'), 0},
                          Case{"<" + std::string(155, '-'), 0}}) {
        SCOPED_TRACE(c.content.substr(0, 5));
        ASSERT_EQ(c.content.size(), kKeyBlockSize);
        EXPECT_EQ(keyTextLengthInBlock(std::span<const char, kKeyBlockSize>(c.content.data(), kKeyBlockSize)),
                  c.length);
    }
}

// The extension comes from the last path component only, and a hidden file's leading dot
// is not one: a key saved under a folder with a dot in its name keeps its copies beside it.
TEST(KeyFileNames, ExtensionOfTheLastComponentOnly)
{
    struct Case {
        const char* name;
        const char* base;
        const char* extension;
    };
    const Case cases[] = {
        {"/k/PARAM1.TXT", "/k/PARAM1", ".TXT"},
        {"/home/u/.config/keys/param", "/home/u/.config/keys/param", ""},
        {"/home/u/my.keys/key.txt", "/home/u/my.keys/key", ".txt"},
        {"/home/u/.hidden", "/home/u/.hidden", ""},
        {".hidden", ".hidden", ""},
        {"/home/u/.hidden.txt", "/home/u/.hidden", ".txt"},
        {"/home/u/..two", "/home/u/..two", ""},
        {"archive.tar.gz", "archive.tar", ".gz"},
        {"name.", "name", "."},
        {"plain", "plain", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FileNameParts parts = splitExtension(c.name);
        EXPECT_EQ(parts.base, c.base);
        EXPECT_EQ(parts.extension, c.extension);
    }
    // Copy number 1 is the name itself; copy n gets _(n-1) before the extension, or at the end
    // when there is no extension.
    EXPECT_EQ(keyCopyName("/home/u/.config/keys/param", 2), "/home/u/.config/keys/param_1");
    EXPECT_EQ(keyCopyName("/home/u/.hidden", 3), "/home/u/.hidden_2");
    EXPECT_EQ(keyCopyName("/k/PARAM1.TXT", 1), "/k/PARAM1.TXT");
    EXPECT_EQ(keyCopyName("/k/PARAM1.TXT", 3), "/k/PARAM1_2.TXT");
}

// Lists, in order, the first count names the load would try when starting from chosen.
std::vector<std::string> firstCandidates(const std::string& chosen, int count)
{
    const KeyFileCandidates candidates(chosen);
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i)
        names.push_back(candidates.at(i));
    return names;
}

TEST(KeyFileNames, LoadCandidates)
{
    using Names = std::vector<std::string>;
    EXPECT_EQ(firstCandidates("/a/KEY.TXT", 3), (Names{"/a/KEY.TXT", "/a/KEY_1.TXT", "/a/KEY_2.TXT"}));
    // A later copy: the set goes on from it and never back to the first file.
    EXPECT_EQ(firstCandidates("/a/KEY_1.TXT", 2), (Names{"/a/KEY_1.TXT", "/a/KEY_2.TXT"}));
    // Without an extension, the number at the end is still read: KEY_12 goes on to KEY_13.
    EXPECT_EQ(firstCandidates("/a/KEY_12", 2), (Names{"/a/KEY_12", "/a/KEY_13"}));
    // Not copy numbers: the chosen file is the first of its own set.
    EXPECT_EQ(firstCandidates("/a/KEY_0.TXT", 2), (Names{"/a/KEY_0.TXT", "/a/KEY_0_1.TXT"}));
    EXPECT_EQ(firstCandidates("/a/KEY_01.TXT", 2), (Names{"/a/KEY_01.TXT", "/a/KEY_01_1.TXT"}));
    EXPECT_EQ(firstCandidates("/a/KEY_x.TXT", 2), (Names{"/a/KEY_x.TXT", "/a/KEY_x_1.TXT"}));
    EXPECT_EQ(firstCandidates("/a_3/key", 2), (Names{"/a_3/key", "/a_3/key_1"}));
    // The dot of a folder name is no extension.
    EXPECT_EQ(firstCandidates("/home/u/.config/keys/param", 2),
              (Names{"/home/u/.config/keys/param", "/home/u/.config/keys/param_1"}));
    EXPECT_EQ(firstCandidates("/home/u/.config/keys/param_1", 2),
              (Names{"/home/u/.config/keys/param_1", "/home/u/.config/keys/param_2"}));
}

TEST(KeyFileNames, TextExtensionAndProposedNames)
{
    // withTextExtension adds .txt unless the last component already ends in it, in any letter
    // case. A hidden name such as .txt has no extension, so it gets one.
    EXPECT_EQ(withTextExtension("/a/key"), "/a/key.txt");
    EXPECT_EQ(withTextExtension("/a/key.TxT"), "/a/key.TxT");
    EXPECT_EQ(withTextExtension("/a/key.dat"), "/a/key.dat.txt");
    EXPECT_EQ(withTextExtension("/a/.txt"), "/a/.txt.txt");
    EXPECT_EQ(withTextExtension("/a.txt/key"), "/a.txt/key.txt");

    const test::TemporaryFolder folder;
    // The first paramN.txt not yet present is proposed. A folder of that name counts as taken too,
    // and a trailing slash on the folder makes no difference.
    EXPECT_EQ(proposedKeyFileName(folder.path(), true), "param1.txt");
    test::writeFile(folder.file("param1.txt"), "x");
    std::filesystem::create_directory(folder.file("param2.txt"));
    EXPECT_EQ(proposedKeyFileName(folder.path() + "/", true), "param3.txt");
    EXPECT_EQ(proposedKeyFileName(folder.path(), false), "param1");
    for (int k = 1; k <= 99; ++k)
        test::writeFile(folder.file("param" + std::to_string(k)), "x");
    // With param1 to param99 all taken, the proposal falls back to plain param.
    EXPECT_EQ(proposedKeyFileName(folder.path(), false), "param");
    // proposedKeyLoadName builds the name from the key's number alone.
    EXPECT_EQ(proposedKeyLoadName(3), "param3");
}

} // namespace
} // namespace zorv
