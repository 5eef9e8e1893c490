#pragma once

#include <array>
#include <string>
#include <string_view>

namespace zorv {

inline constexpr char kPathSeparator = '/';

// Results of PathRelation.
inline constexpr int kPathsUnrelated = -1;
inline constexpr int kPathsEqual = 0;
inline constexpr int kSecondInsideFirst = 1; // the first path is a folder that holds the second
inline constexpr int kFirstInsideSecond = 2; // the second path is a folder that holds the first

// The table through which path characters are compared. This system's file systems tell
// letter case apart, so two names that differ only in case are two different files and
// the table is the identity.
const std::array<unsigned char, 256>& PathFoldingTable();

// Relation of two paths (folder paths end with '/'): kPathsEqual, kSecondInsideFirst when a is
// shorter, ends with '/' and b begins with a, kFirstInsideSecond the other way round,
// kPathsUnrelated otherwise (also when the shorter path does not end with '/').
int PathRelation(std::string_view a, std::string_view b);

// The key under which the list's indexes file a path: every character through the folding
// table, so that paths PathRelation calls equal share one key.
std::string FoldedPath(std::string_view path);

// The folder that holds path, ending with '/': the longest proper prefix of path that ends
// with '/', or "" when there is none. "/a/b" and "/a/b/" both give "/a/".
std::string_view EnclosingFolderOf(std::string_view path);

// The last component of path without a trailing '/' ("/a/b/" gives "b"), and the folder it
// lies in without its trailing '/' ("/a"); the file system root "/" is named "/".
std::string_view NameOf(std::string_view path);
std::string_view LocationOf(std::string_view path);

// path without one trailing '/'.
std::string_view WithoutTrailingSeparator(std::string_view path);

// folder and name joined by exactly one separator.
std::string JoinPath(std::string_view folder, std::string_view name);

} // namespace zorv
