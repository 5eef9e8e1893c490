/*
 * Turns the text of the system's mount tables into MountEntry values and answers questions about
 * them. Both parsers cut the text into lines with forEachLine and each line into views of the
 * caller's text with splitFields, then copy the fields they keep through unescapeMountField, so
 * the text only has to live through the call. findMount picks the entry for a path; the type
 * checks compare case-insensitively through lowerCase.
 */
#include "platform/MountTable.h"

#include <algorithm>
#include <array>

namespace zorv {

namespace {

// Any run of spaces and tabs separates two fields, and blanks at either end give no empty field: "
// a\tb " yields "a" and "b".
std::vector<std::string_view> splitFields(std::string_view line)
{
    std::vector<std::string_view> fields;
    std::size_t position = 0;
    while (position < line.size()) {
        const std::size_t start = line.find_first_not_of(" \t", position);
        if (start == std::string_view::npos) {
            break;
        }
        const std::size_t end = std::min(line.find_first_of(" \t", start), line.size());
        fields.push_back(line.substr(start, end - start));
        position = end;
    }
    return fields;
}

// The handler gets each line without its newline; a final newline adds no empty line, but empty
// lines inside the text are passed on.
template <typename Handler> void forEachLine(std::string_view text, Handler handler)
{
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        handler(line);
        if (end == std::string_view::npos) {
            break;
        }
        text.remove_prefix(end + 1);
    }
}

// At most nine digits, so 999999999 is the largest value and it always fits a 32-bit unsigned;
// signs, blanks and empty text are refused.
bool parseUnsigned(std::string_view text, unsigned& value)
{
    if (text.empty() || text.size() > 9) {
        return false;
    }
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    return true;
}

std::string lowerCase(std::string_view text)
{
    std::string result(text);
    for (char& c : result) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return result;
}

bool isOctalDigit(char c)
{
    return c >= '0' && c <= '7';
}

} // namespace

// An escape is a backslash with exactly three octal digits after it, all inside the field,
// weighted 64, 8 and 1: "\040" gives 4*8 = 32, a space. Any other backslash is copied as it
// stands.
std::string unescapeMountField(std::string_view field)
{
    std::string result;
    result.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() && isOctalDigit(field[i + 1]) && isOctalDigit(field[i + 2]) &&
            isOctalDigit(field[i + 3])) {
            const int value = (field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0');
            result.push_back(static_cast<char>(value));
            i += 3;
        } else {
            result.push_back(field[i]);
        }
    }
    return result;
}

std::vector<MountEntry> parseMountInfo(std::string_view text)
{
    std::vector<MountEntry> mounts;
    forEachLine(text, [&](std::string_view line) {
        const std::vector<std::string_view> fields = splitFields(line);
        // id parent major:minor root mount-point options [optional...] - type source super-options
        if (fields.size() < 9) {
            return;
        }
        const auto separator = std::find(fields.begin() + 6, fields.end(), std::string_view("-"));
        if (separator == fields.end() || fields.end() - separator < 3) {
            return;
        }
        MountEntry entry;
        entry.mountPoint = unescapeMountField(fields[4]);
        entry.type = unescapeMountField(*(separator + 1));
        entry.source = unescapeMountField(*(separator + 2));
        const std::string_view device = fields[2];
        const std::size_t colon = device.find(':');
        // "8:17" gives major 8 and minor 17; no colon or a part that is not a number leaves 0 and
        // 0.
        if (colon == std::string_view::npos || !parseUnsigned(device.substr(0, colon), entry.deviceMajor) ||
            !parseUnsigned(device.substr(colon + 1), entry.deviceMinor)) {
            entry.deviceMajor = entry.deviceMinor = 0;
        }
        mounts.push_back(std::move(entry));
    });
    return mounts;
}

std::vector<MountEntry> parseMountList(std::string_view text)
{
    std::vector<MountEntry> mounts;
    forEachLine(text, [&](std::string_view line) {
        const std::vector<std::string_view> fields = splitFields(line);
        // source mount-point type options dump pass
        if (fields.size() < 3 || fields[0].front() == '#') {
            return;
        }
        MountEntry entry;
        entry.source = unescapeMountField(fields[0]);
        entry.mountPoint = unescapeMountField(fields[1]);
        entry.type = unescapeMountField(fields[2]);
        mounts.push_back(std::move(entry));
    });
    return mounts;
}

// Mount points are compared without trailing slashes ("/" itself is kept) and must end where a
// path component ends: "/mnt/a" holds "/mnt/a/x" but not "/mnt/ab". With "/" and "/home" mounted,
// "/home/x" matches both and "/home" wins, 5 over 1; >= lets a later mount of the same point
// replace the earlier.
const MountEntry* findMount(const std::vector<MountEntry>& mounts, std::string_view path)
{
    const MountEntry* best = nullptr;
    std::size_t bestLength = 0;
    for (const MountEntry& mount : mounts) {
        std::string_view point = mount.mountPoint;
        while (point.size() > 1 && point.back() == '/') {
            point.remove_suffix(1);
        }
        if (point.empty() || point.front() != '/' || path.substr(0, point.size()) != point) {
            continue;
        }
        const bool atBoundary = point == "/" || path.size() == point.size() || path[point.size()] == '/';
        if (atBoundary && (best == nullptr || point.size() >= bestLength)) {
            best = &mount;
            bestLength = point.size();
        }
    }
    return best;
}

std::string fileSystemName(std::string_view type)
{
    const std::string lower = lowerCase(type);
    if (lower == "msdos") {
        return "FAT";
    }
    if (lower == "vfat") {
        return "FAT32";
    }
    if (lower == "exfat") {
        return "EXFAT";
    }
    if (lower == "ntfs" || lower == "ntfs3") {
        return "NTFS";
    }
    // Types with no name of their own are upper-cased byte by byte, "ext4" becoming "EXT4".
    std::string upper(type);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return upper;
}

bool isRemoteFileSystem(std::string_view type, std::string_view source)
{
    static constexpr std::array<std::string_view, 14> kNetworkTypes = {
        "nfs",  "nfs4",      "cifs",   "smb3",  "smbfs", "9p",    "afs",
        "ceph", "glusterfs", "lustre", "ncpfs", "coda",  "davfs", "sshfs",
    };
    // FUSE file systems name their kind after "fuse."; these reach other machines.
    static constexpr std::array<std::string_view, 14> kNetworkFuseTypes = {
        "sshfs",   "rclone",   "s3fs",   "curlftpfs", "glusterfs", "ceph-fuse", "cephfs",
        "gcsfuse", "smbnetfs", "davfs2", "goofys",    "juicefs",   "afpfs",     "httpfs2",
    };
    const std::string lower = lowerCase(type);
    if (std::find(kNetworkTypes.begin(), kNetworkTypes.end(), lower) != kNetworkTypes.end()) {
        return true;
    }
    std::string_view kind = lower;
    if (kind == "fuse" || kind == "fuseblk" || kind.substr(0, 5) == "fuse.") {
        if (kind.size() > 5 &&
            std::find(kNetworkFuseTypes.begin(), kNetworkFuseTypes.end(), kind.substr(5)) != kNetworkFuseTypes.end()) {
            return true;
        }
        // Any other FUSE file system counts as remote when its source names another
        // machine: "host:/path", "user@host:path" or "//host/share".
        if (source.substr(0, 2) == "//" || source.find('@') != std::string_view::npos ||
            (source.find(':') != std::string_view::npos && source.front() != '/')) {
            return true;
        }
    }
    return false;
}

bool isOpticalFileSystem(std::string_view type)
{
    const std::string lower = lowerCase(type);
    return lower == "iso9660" || lower == "udf";
}

} // namespace zorv
