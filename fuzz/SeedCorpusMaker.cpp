// Writes the small seed corpora of the text and key-file fuzz targets: a few valid inputs
// and a few damaged ones each (make_archive_fuzz_seeds writes those of the archive reader).
// Run it from the repository root after a format change:
//   build-fuzz/fuzz/make_fuzz_seeds fuzz/corpus

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "FuzzKeys.h"
#include "cipher/ZorvCipher.h"
#include "interaction/ScriptedInteraction.h"
#include "keys/files/KeyFileFormat.h"
#include "text/TextEncryption.h"

namespace {

using namespace zorv;

// Makes the folder on every call, so the corpus folders need not exist, and truncates, so a rerun
// replaces the old seeds.
void writeSeed(const std::filesystem::path& folder, const std::string& name, const std::string& content)
{
    std::filesystem::create_directories(folder);
    std::ofstream(folder / name, std::ios::binary | std::ios::trunc) << content;
}

std::string encryptWithFuzzKey(const std::string& text)
{
    // Uses the key the text fuzzer decrypts with, so these seeds authenticate there.
    std::array<std::uint8_t, kTextKeySize> key = fuzz::kTextKey;
    std::array<std::uint8_t, kTextVectorSize> vector{};
    for (std::size_t i = 0; i < vector.size(); ++i)
        vector[i] = static_cast<std::uint8_t>(text.size() + i * 13);
    ZorvCipher cipher;
    ScriptedInteraction port;
    // When encryption gives no pane text, the seed is an empty string.
    return encryptVerifiedText(text, TextKeys{key, vector}, cipher, port).paneText.value_or("");
}

void makeTextSeeds(const std::filesystem::path& folder)
{
    const std::string one = encryptWithFuzzKey("a");
    const std::string lines = encryptWithFuzzKey(std::string(54, 'x'));
    const std::string letter = encryptWithFuzzKey("Dear Ann,\nthe key is in the usual place.\n\nBob\n");
    writeSeed(folder, "one-character", one);
    writeSeed(folder, "three-full-lines", lines);
    writeSeed(folder, "letter", letter);

    std::string flipped = letter;
    // Always changes the byte: 'Q' becomes 'R', anything else becomes 'Q'. Both are Base64
    // characters, so the message still decodes.
    flipped[7] = flipped[7] == 'Q' ? 'R' : 'Q';
    writeSeed(folder, "letter-flipped", flipped);
    // Drops the last 9 characters.
    writeSeed(folder, "letter-truncated", letter.substr(0, letter.size() - 9));
    std::string rewrapped;
    // Puts a tab and spaces after every line break, so the seed carries whitespace the valid lines
    // lack.
    for (const char c : letter)
        rewrapped += c == '\n' ? std::string("\n\t  ") : std::string(1, c);
    writeSeed(folder, "letter-rewrapped", rewrapped);
    std::string foreign = one;
    // '-' and '.' are outside the standard Base64 alphabet.
    foreign[3] = '-';
    foreign[10] = '.';
    writeSeed(folder, "foreign-characters", foreign);
    writeSeed(folder, "too-short", "QUJDREVGR0hJSktMTU5PUFFSU1RVVldYWVphYmNkZWZnaGlq");
    // Only padding characters and a CRLF line break.
    writeSeed(folder, "padding-only", "====\r\n==");
}

std::string keyBlock(const std::string& key)
{
    KeyBlock block{};
    buildKeyBlock(key, block);
    // Copies every byte of the block, including any part that follows the key text.
    return std::string(block.begin(), block.end());
}

void makeKeyFileSeeds(const std::filesystem::path& folder)
{
    // The first byte is the fuzzer's control byte; zero asks for neither the next copy nor its
    // file.
    const std::string first(1, '\0');
    const std::string fallBack(1, static_cast<char>(fuzz::kAcceptNextCopy | fuzz::kWriteNextCopy));
    const std::string header(kKeyFileHeader);
    writeSeed(folder, "generated-key", first + keyBlock("k3j5h7g9f2d4s6a8q1w3e5r7t9"));
    // A 155-character key puts its closing '<' at index 155, the last byte of the 156-byte block.
    writeSeed(folder, "longest-key", first + keyBlock(std::string(155, '7')));
    // Bytes after the block must not change the key the loader finds.
    writeSeed(folder, "header-and-spacing", first + keyBlock("pass phrase") + header + std::string(1000, '*'));
    writeSeed(folder, "key-holding-lt", first + keyBlock("a<b<c"));
    // At 155 bytes the file is shorter than a block, so the fuzzer expects no key.
    writeSeed(folder, "one-byte-short", first + keyBlock("short").substr(0, 155));
    writeSeed(folder, "no-key-end", first + std::string(156, '-'));
    // The only '<' is at index 0, which the fuzzer counts as no key at all.
    writeSeed(folder, "key-end-first", first + "<" + std::string(155, '-'));
    // A first copy whose only key end is its first byte; the next copy, the same bytes
    // without the first, holds a key of 155 characters.
    writeSeed(folder, "fallback-to-next-copy", fallBack + "<" + std::string(155, 'k') + "<");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: make_fuzz_seeds CORPUS_FOLDER\n";
        // 64 is the conventional usage-error exit status.
        return 64;
    }
    const std::filesystem::path corpus = argv[1];
    makeTextSeeds(corpus / "fuzz_text_decrypt");
    makeKeyFileSeeds(corpus / "fuzz_key_file_load");
    return 0;
}
