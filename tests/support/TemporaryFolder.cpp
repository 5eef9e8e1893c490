/*
 * Creates a uniquely named folder under TMPDIR, if that is an absolute path, or else under /tmp.
 * On destruction it deletes the folder and everything in it, first giving the owner full rights on
 * each entry so that read-only files and folders left by a test cannot stop the removal.
 */
#include "TemporaryFolder.h"

#include "FileContent.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace zorv::test {

TemporaryFolder::TemporaryFolder()
{
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr && base[0] == '/' ? base : "/tmp") + "/zorv-platform-XXXXXX";
    // mkdtemp replaces the XXXXXX in place, so it needs a writable, NUL-terminated buffer.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (::mkdtemp(buffer.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary folder");
    }
    m_path = buffer.data();
}

TemporaryFolder::~TemporaryFolder()
{
    namespace fs = std::filesystem;
    std::error_code ignored;
    for (auto it = fs::recursive_directory_iterator(m_path, ignored); it != fs::recursive_directory_iterator();
         it.increment(ignored)) {
        // Links are skipped because fs::permissions follows them and would change what they point
        // to, possibly outside the folder.
        if (!it->is_symlink(ignored)) {
            // Rights are added before the iterator steps into a folder, so a folder without read
            // or search rights can still be listed; failures are ignored.
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        }
    }
    fs::remove_all(m_path, ignored);
}

std::string TemporaryFolder::writeFile(const std::string& name, const std::string& content) const
{
    return test::writeFile(file(name), content);
}

} // namespace zorv::test
