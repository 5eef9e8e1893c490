#pragma once

#include <optional>
#include <string>

namespace zorv::test {

// The whole content of a file; empty when it cannot be read.
std::string readFile(const std::string& path);
// The whole content of a file, or nothing when it cannot be opened: for checks where a
// missing file and an empty one mean different things.
std::optional<std::string> readFileIfPresent(const std::string& path);
// Writes the file with content, replacing what was there and creating the folders on its
// way; returns path.
std::string writeFile(const std::string& path, const std::string& content = {});

} // namespace zorv::test
