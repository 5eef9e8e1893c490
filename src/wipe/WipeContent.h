#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace zorv {

class Interaction;
class ZorvCipher;

// The largest piece of keystream written at once.
inline constexpr std::size_t kWipeBlockSize = 256000;

enum class ContentResult : int {
    Done = 0,       // every round was written and reached the device
    CannotOpen = 1, // the file could not be opened for writing (or, by path, measured)
    WriteError = 2, // a round could not be written completely: the file may be partly overwritten
};

struct ContentOutcome {
    ContentResult result = ContentResult::Done;
    bool aborted = false; // the user confirmed the abort; the file may be partly overwritten
};

// Overwrites the file at path in place, rounds times, with keystream of the cipher, each
// write reaching the device before the next one starts. A round covers the size the list
// recorded, or the file's present size if it grew since. The file is opened without
// following a symbolic link: wiping never writes through a link. Each block moves the
// progress on by its size; when the abort flag is up the user is asked "Abort operation?",
// and any answer but Break lets the wipe go on. buffer holds the keystream (at most
// kWipeBlockSize bytes of it are used); the caller zeroes it.
ContentOutcome WipeFileContent(ZorvCipher& cipher, Interaction& port, std::span<std::uint8_t> buffer,
                               const std::string& path, std::int64_t recordedSize, unsigned rounds);
// The same for a name relative to an open folder (FolderPlace).
ContentOutcome WipeFileContentIn(ZorvCipher& cipher, Interaction& port, std::span<std::uint8_t> buffer, int folder,
                                 const std::string& name, std::int64_t recordedSize, unsigned rounds);

// The same for a file that is not on the list: its present size, no progress and no
// question. The work buffer is its own and is zeroed before the call returns.
ContentResult WipeFileContentByPath(ZorvCipher& cipher, const std::string& path, unsigned rounds);

} // namespace zorv
