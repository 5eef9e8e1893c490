#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zorv {

// The text files of the editor pane. On disk lines end with CR LF, so that files stay
// compatible with the messages and with other systems; the pane itself holds plain line
// breaks (LF).

// The file's bytes with every CR LF made LF; none when the file cannot be read.
std::optional<std::string> ReadTextFile(const std::string& path);

// Writes the pane's text with every line break as CR LF (a CR LF already there stays as it
// is). A read-only file is made writable first. False when the file could not be written.
bool WriteTextFile(const std::string& path, std::string_view text);

// With the text-file filter chosen, a name whose extension is not ".txt" in any case gets
// ".txt" appended; with any other filter the name stays.
std::string WithTextExtension(const std::string& name, bool textFilter);

// The name proposed in the save dialog of folder: "text" and the first number from 1 to 99
// for which neither a file nor a folder of that name exists (with ".txt" when the text-file
// filter is chosen), or plain "text" when all 99 exist.
std::string ProposeTextFileName(const std::string& folder, bool textFilter);

} // namespace zorv
