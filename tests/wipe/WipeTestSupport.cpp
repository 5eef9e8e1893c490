/*
 * Helpers for the wipe tests: seeding ciphers alike and replaying their keystream, building
 * recognisable file content, listing folders, checking whether a path exists and checking names
 * against the wipe alphabet.
 */
#include "WipeTestSupport.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>

namespace zorv::test {

std::vector<std::string> WipePort::texts() const
{
    std::vector<std::string> result;
    for (const Message& message : messages()) {
        result.push_back(message.text);
    }
    return result;
}

void seed(ZorvCipher& cipher)
{
    // Key and vector come from fixed index formulas, so every seeded cipher starts in the same
    // state.
    std::array<std::uint8_t, 64> key{};
    std::array<std::uint8_t, 16> vector{};
    for (std::size_t i = 0; i < key.size(); ++i) {
        key[i] = static_cast<std::uint8_t>(i * 7 + 3);
    }
    for (std::size_t i = 0; i < vector.size(); ++i) {
        vector[i] = static_cast<std::uint8_t>(200 - i);
    }
    cipher.ZorvInitKeyIv(key.data(), static_cast<std::uint8_t>(key.size()), vector.data(),
                         static_cast<std::uint8_t>(vector.size()));
}

std::string keystream(ZorvCipher& reference, std::size_t length)
{
    std::string bytes(length, '\0');
    // Advances the reference cipher, so successive calls return consecutive slices of one
    // keystream.
    reference.ZorvKeystream(reinterpret_cast<std::uint8_t*>(bytes.data()), length);
    return bytes;
}

std::string pattern(std::size_t length, char salt)
{
    std::string text(length, '\0');
    for (std::size_t i = 0; i < length; ++i) {
        // Cycles 23 values upward from salt: with salt 'a', indexes 0 to 22 give 'a' to 'w', and
        // index 23 starts again at 'a'.
        text[i] = static_cast<char>(salt + static_cast<char>(i % 23));
    }
    return text;
}

std::string makeFolder(const std::string& path)
{
    std::filesystem::create_directories(path);
    return path;
}

std::vector<std::string> namesIn(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    // With the error_code form, a folder that cannot be opened yields no names instead of
    // throwing.
    for (const auto& item : std::filesystem::directory_iterator(folder, error)) {
        names.push_back(item.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool exists(const std::string& path)
{
    struct stat status {};
    // lstat does not follow links, so a broken link still counts as existing.
    return ::lstat(path.c_str(), &status) == 0;
}

bool fromAlphabet(const std::string& name)
{
    return std::all_of(name.begin(), name.end(),
                       [](char c) { return kNameAlphabet.find(c) != std::string_view::npos; });
}

} // namespace zorv::test
