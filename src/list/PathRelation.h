#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace zorv {

inline constexpr char kPathSeparator = '/';
inline constexpr char kForeignPathSeparator = '\\';

// Paths on this system begin with '/'. Any other path on the list comes from an archive
// made on Windows, such as C:\Users\me\ or \\server\share\ (backslash separators). In
// those, the backslash separates names as well as '/' does, and names are joined with it.
// In a path of this system a backslash is an ordinary character of a name.
inline bool IsForeignPath(std::string_view path)
{
    return !path.empty() && path.front() != kPathSeparator;
}
// Where the caller already knows whether a path (or a part cut from one) came from Windows.
inline bool IsPathSeparator(char c, bool foreign)
{
    return c == kPathSeparator || (foreign && c == kForeignPathSeparator);
}
inline bool IsSeparatorIn(std::string_view path, char c)
{
    return IsPathSeparator(c, IsForeignPath(path));
}
inline bool EndsWithSeparator(std::string_view path, bool foreign)
{
    return !path.empty() && IsPathSeparator(path.back(), foreign);
}
inline bool EndsWithSeparator(std::string_view path)
{
    return EndsWithSeparator(path, IsForeignPath(path));
}

// Results of PathRelation.
inline constexpr int kPathsUnrelated = -1;
inline constexpr int kPathsEqual = 0;
inline constexpr int kSecondInsideFirst = 1; // the first path is a folder that holds the second
inline constexpr int kFirstInsideSecond = 2; // the second path is a folder that holds the first

// The table through which path characters are compared. This system's file systems tell
// letter case apart, so two names that differ only in case are two different files and
// the table is the identity.
const std::array<unsigned char, 256>& PathFoldingTable();

// Relation of two paths (folder paths end with a separator): kPathsEqual, kSecondInsideFirst
// when a is shorter, ends with a separator and b begins with a, kFirstInsideSecond the other way round,
// kPathsUnrelated otherwise (also when the shorter path does not end with '/').
int PathRelation(std::string_view a, std::string_view b);

// The key under which the list's indexes file a path: every character through the folding
// table, so that paths PathRelation calls equal share one key.
std::string FoldedPath(std::string_view path);

// The folder that holds path, ending with its separator: the longest proper prefix of path
// that ends with a separator, or "" when there is none. "/a/b" and "/a/b/" both give "/a/".
std::string_view EnclosingFolderOf(std::string_view path);
std::string_view EnclosingFolderOf(std::string_view path, bool foreign);

// The last component of path without a trailing separator ("/a/b/" gives "b"), and the folder
// it lies in without its trailing separator ("/a"); the file system root "/" is named "/".
std::string_view NameOf(std::string_view path);
std::string_view LocationOf(std::string_view path);

// path without one trailing separator.
std::string_view WithoutTrailingSeparator(std::string_view path);
std::string_view WithoutTrailingSeparator(std::string_view path, bool foreign);

// The names between the separators of path, in order ("a/b" gives "a" and "b"; an empty
// name stands wherever two separators meet or the path begins or ends with one).
std::vector<std::string> SplitPathNames(std::string_view path, bool foreign);

// folder and name joined by exactly one separator (a backslash in a path from Windows).
std::string JoinPath(std::string_view folder, std::string_view name);

} // namespace zorv
