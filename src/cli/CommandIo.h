#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/NewFileAccess.h"

namespace zorv::cli {

struct CommandContext;

// "-" (or no name) stands for standard input or output.
bool isStandardStream(const std::optional<std::string>& name);

// Reads the whole of the named file, or of the input stream, into text. The buffer grows
// by copying into a larger one and wiping the old, so a secret text leaves no stray copy
// in freed memory. False after reporting "No access in reading text from file NAME".
bool readWholeInput(CommandContext& context, const std::optional<std::string>& name, std::string& text);

// Where a command's result goes: the output stream, or the file of -o. A decrypted text is
// written to a file for its owner alone (access).
class OutputTarget {
public:
    explicit OutputTarget(std::optional<std::string> name, NewFileAccess access = NewFileAccess::Umask);

    // Before any work: an existing file is replaced only when the person (or -y) agrees.
    // False when it is to be kept; nothing has been written then.
    bool confirm(CommandContext& context);
    // Writes data; false after reporting "No access in writing text to file NAME", and a
    // file that could not be written completely is removed again.
    bool write(CommandContext& context, std::string_view data);

private:
    std::optional<std::string> m_name; // empty for the output stream
    NewFileAccess m_access;
};

} // namespace zorv::cli
