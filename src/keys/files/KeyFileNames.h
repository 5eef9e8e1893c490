#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zorv {

// A file name cut before its extension. The extension is taken from the last component of
// the path only, so a dot in a folder name never counts, and the dots that begin a hidden
// file's name are part of the name: ".hidden" has no extension, ".hidden.txt" has ".txt".
struct FileNameParts {
    std::string base;      // everything before the extension, the folder included
    std::string extension; // from the last "." on; empty when there is none
};
FileNameParts splitExtension(std::string_view name);

// The name of copy number copy (1-based) of a key saved as name: the name itself for the
// first copy, then "KEY_1.TXT", "KEY_2.TXT", ... for a name "KEY.TXT".
std::string keyCopyName(std::string_view name, std::int64_t copy);

// The files a load tries, in order. A chosen "KEY.TXT" is the first copy of its set:
// "KEY.TXT", "KEY_1.TXT", "KEY_2.TXT", ... A chosen "KEY_1.TXT" is a later copy, and only
// the copies from it on are tried: "KEY_1.TXT", "KEY_2.TXT", ...
class KeyFileCandidates {
public:
    explicit KeyFileCandidates(std::string_view chosen);
    ~KeyFileCandidates();
    KeyFileCandidates(const KeyFileCandidates&) = delete;
    KeyFileCandidates& operator=(const KeyFileCandidates&) = delete;

    // Candidate number index, counted from 0.
    std::string at(std::int64_t index) const;

private:
    std::string m_prefix; // the name up to the copy number
    std::string m_extension;
    std::int64_t m_firstNumber = 0; // copy number of the first candidate; 0 for the chosen name itself
    std::string m_chosen;
};

// The dialogs' text-file filter: ".txt" is appended to a name whose extension is not
// ".txt" in any case.
std::string withTextExtension(std::string_view name);

// The name the save dialog proposes in folder: the first of "param1" ... "param99" (with
// ".txt" under the text-file filter) that names neither a file nor a folder, else "param".
std::string proposedKeyFileName(std::string_view folder, bool textFilter);

// The name the load dialog of the key generation module proposes for key number keyNumber.
std::string proposedKeyLoadName(unsigned keyNumber);

} // namespace zorv
