/*
 * Compares, folds, splits and joins path strings for the entry list. A path that does not begin
 * with '/' is treated as foreign, so a backslash separates names in it as well as '/'. Each helper
 * without a foreign flag works that out from the path it is given. PathRelation and FoldedPath map
 * characters through the same folding table, so paths found equal share one folded key.
 */
#include "list/PathRelation.h"

namespace zorv {

namespace {

// The position of the last separator at or before from, or npos.
std::size_t lastSeparator(std::string_view path, std::size_t from, bool foreign)
{
    // In a foreign path either separator ends the search. Both searches look backwards from from,
    // and a from past the end searches the whole path.
    return foreign ? path.find_last_of("/\\", from) : path.rfind(kPathSeparator, from);
}

std::size_t lastSeparator(std::string_view path, std::size_t from)
{
    return lastSeparator(path, from, IsForeignPath(path));
}

} // namespace

const std::array<unsigned char, 256>& PathFoldingTable()
{
    static const std::array<unsigned char, 256> table = [] {
        std::array<unsigned char, 256> identity{};
        for (std::size_t c = 0; c < identity.size(); ++c) {
            identity[c] = static_cast<unsigned char>(c);
        }
        return identity;
    }();
    return table;
}

int PathRelation(std::string_view a, std::string_view b)
{
    const std::array<unsigned char, 256>& fold = PathFoldingTable();
    const std::size_t shorter = a.size() < b.size() ? a.size() : b.size();
    // Only the first shorter characters are compared, walking back from the end of that common
    // part. Any difference there makes the paths unrelated, whatever their lengths.
    for (std::size_t i = shorter; i > 0; --i) {
        if (fold[static_cast<unsigned char>(a[i - 1])] != fold[static_cast<unsigned char>(b[i - 1])]) {
            return kPathsUnrelated;
        }
    }
    if (a.size() == b.size()) {
        return kPathsEqual;
    }
    const std::string_view& shorterPath = a.size() < b.size() ? a : b;
    // A common prefix is not enough: "/x" and "/xy" agree on two characters but "/x" has no
    // trailing separator, so they are unrelated, while "/x/" and "/x/y" give kSecondInsideFirst.
    if (!EndsWithSeparator(shorterPath)) {
        return kPathsUnrelated;
    }
    return a.size() < b.size() ? kSecondInsideFirst : kFirstInsideSecond;
}

std::string FoldedPath(std::string_view path)
{
    const std::array<unsigned char, 256>& fold = PathFoldingTable();
    std::string folded(path);
    for (char& c : folded) {
        c = static_cast<char>(fold[static_cast<unsigned char>(c)]);
    }
    return folded;
}

std::string_view EnclosingFolderOf(std::string_view path)
{
    return EnclosingFolderOf(path, IsForeignPath(path));
}

std::string_view EnclosingFolderOf(std::string_view path, bool foreign)
{
    if (path.size() < 2) {
        return {};
    }
    // The search starts one before the last character so that a trailing separator is skipped:
    // "/a/b/" searches from 'b' and finds the '/' at index 2, giving "/a/"; "/a" gives "/".
    const std::size_t separator = lastSeparator(path, path.size() - 2, foreign);
    return separator == std::string_view::npos ? std::string_view{} : path.substr(0, separator + 1);
}

std::string_view WithoutTrailingSeparator(std::string_view path)
{
    return WithoutTrailingSeparator(path, IsForeignPath(path));
}

std::string_view WithoutTrailingSeparator(std::string_view path, bool foreign)
{
    if (EndsWithSeparator(path, foreign)) {
        path.remove_suffix(1);
    }
    return path;
}

std::vector<std::string> SplitPathNames(std::string_view path, bool foreign)
{
    std::vector<std::string> names;
    std::size_t start = 0;
    // Running one past the end emits the last name, so an empty path gives one empty name and
    // "/a/" gives "", "a" and "".
    for (std::size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || IsPathSeparator(path[i], foreign)) {
            names.emplace_back(path.substr(start, i - start));
            start = i + 1;
        }
    }
    return names;
}

std::string_view NameOf(std::string_view path)
{
    const std::string_view bare = WithoutTrailingSeparator(path);
    if (bare.empty()) {
        // "/" itself, and a lone backslash read as a foreign path, are named "/"; an empty path
        // has no name.
        return path.empty() ? std::string_view{} : std::string_view("/");
    }
    const std::size_t separator = lastSeparator(bare, bare.size());
    return separator == std::string_view::npos ? bare : bare.substr(separator + 1);
}

std::string_view LocationOf(std::string_view path)
{
    const std::string_view bare = WithoutTrailingSeparator(path);
    const std::size_t separator = lastSeparator(bare, bare.size());
    return separator == std::string_view::npos ? std::string_view{} : bare.substr(0, separator);
}

std::string JoinPath(std::string_view folder, std::string_view name)
{
    std::string joined;
    joined.reserve(folder.size() + 1 + name.size());
    joined.append(folder);
    // An empty folder still gets '/', so joining "" and "f" gives "/f". Joining "/a" and "" gives
    // "/a/", which turns a location into a folder path.
    if (!EndsWithSeparator(joined)) {
        joined.push_back(IsForeignPath(joined) ? kForeignPathSeparator : kPathSeparator);
    }
    joined.append(name);
    return joined;
}

} // namespace zorv
