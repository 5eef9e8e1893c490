/*
 * Reads a command's whole input, from standard input or a named file, into one string. It also
 * writes a command's output to standard output or a file through OutputTarget. For both, "-" or no
 * name means the standard stream. A failed read wipes what was gathered, and a failed write
 * deletes the file it had opened. Either failure is reported in a message box and returns false.
 * confirm asks whether an existing named file may be replaced; write itself does not ask.
 */
#include "cli/CommandIo.h"

#include <algorithm>
#include <istream>
#include <ostream>

#include "cli/Command.h"
#include "interaction/Interaction.h"
#include "platform/File.h"
#include "platform/FileAttributes.h"
#include "platform/FileSystem.h"
#include "platform/SecureWipe.h"

namespace zorv::cli {

namespace {

constexpr std::size_t kReadChunk = 64 * 1024;

// Appends up to kReadChunk bytes from read(buffer, length) -> count (negative on error).
template <typename Read> bool readAllInto(std::string& text, Read&& read)
{
    text.clear();
    for (;;) {
        // The buffer is grown by hand: the text is copied into a larger buffer, and the old one is
        // wiped before it is dropped, so growth leaves no copy behind. From capacity 0 the first
        // buffer holds 65536 bytes, and a full 65536 grows to 131072.
        if (text.capacity() - text.size() < kReadChunk) {
            std::string larger;
            larger.reserve(std::max(text.capacity() * 2, text.size() + kReadChunk));
            larger.append(text);
            WipeString(text);
            text.swap(larger);
        }
        const std::size_t before = text.size();
        // The room was reserved above, so this resize does not reallocate. The string is then cut
        // back to what was read, with a negative count treated as zero.
        text.resize(before + kReadChunk);
        const long long got = read(text.data() + before, kReadChunk);
        text.resize(before + static_cast<std::size_t>(std::max(got, 0LL)));
        if (got < 0)
            return false;
        // A read of zero bytes marks the end of the input.
        if (got == 0)
            return true;
    }
}

} // namespace

bool isStandardStream(const std::optional<std::string>& name)
{
    return !name || *name == "-";
}

bool readWholeInput(CommandContext& context, const std::optional<std::string>& name, std::string& text)
{
    if (isStandardStream(name)) {
        const bool read = readAllInto(text, [&context](char* buffer, std::size_t length) -> long long {
            context.in.read(buffer, static_cast<std::streamsize>(length));
            // A short read at the end of the stream only sets eof and fail and keeps its count.
            // The next call then reads 0 and ends the loop, so only bad counts as an error.
            if (context.in.bad())
                return -1;
            return static_cast<long long>(context.in.gcount());
        });
        if (read)
            return true;
        WipeString(text);
        context.interaction.ShowMessageBox("No access in reading text from file -", kButtonOk, MessageKind::Error);
        return false;
    }
    File file;
    // The file counts as open when open returns nothing that tests true.
    bool read = !file.open(*name, OpenMode::Read);
    if (read) {
        read = readAllInto(text, [&file](char* buffer, std::size_t length) -> long long {
            const Result<std::size_t> got = file.read(buffer, length);
            return got.ok() ? static_cast<long long>(*got) : -1;
        });
    }
    if (read)
        return true;
    WipeString(text);
    context.interaction.ShowMessageBox("No access in reading text from file " + *name, kButtonOk, MessageKind::Error);
    return false;
}

OutputTarget::OutputTarget(std::optional<std::string> name, NewFileAccess access) : m_access(access)
{
    if (!isStandardStream(name))
        m_name = std::move(name);
}

bool OutputTarget::confirm(CommandContext& context)
{
    // Standard output and a file that does not exist need no question. For an existing file only
    // Yes allows replacing it; No and Cancel both refuse.
    if (!m_name || !pathExists(*m_name))
        return true;
    const int answer =
        context.interaction.ShowMessageBox("File " + *m_name + " already exists. Replace it with new file?",
                                           kButtonYes | kButtonNo | kButtonCancel, MessageKind::Caution);
    return answer == kButtonYes;
}

bool OutputTarget::write(CommandContext& context, std::string_view data)
{
    if (!m_name) {
        context.out.write(data.data(), static_cast<std::streamsize>(data.size()));
        context.out.flush();
        // The stream state after flushing shows whether writing to standard output failed.
        if (context.out)
            return true;
        context.interaction.ShowMessageBox("No access in writing text to file -", kButtonOk, MessageKind::Error);
        return false;
    }
    // A file the person agreed to replace may be read-only; it gets write permission first.
    if (pathExists(*m_name))
        (void)clearProtectiveAttributes(*m_name);
    File file;
    bool opened = false;
    bool written = false;
    if (!file.open(*m_name, OpenMode::CreateTruncate, LinkPolicy::Follow, m_access)) {
        opened = true;
        written = !file.write(data.data(), data.size());
        // Close runs even after a failed write, and both the write and the close must succeed for
        // written to hold.
        written = !file.close() && written;
    }
    if (written)
        return true;
    // A file that was opened but not fully written is deleted, so no truncated output stays
    // behind.
    if (opened)
        (void)deleteFile(*m_name);
    context.interaction.ShowMessageBox("No access in writing text to file " + *m_name, kButtonOk, MessageKind::Error);
    return false;
}

} // namespace zorv::cli
