#pragma once

#include <sys/stat.h>

#include <string>

namespace zorv::test {

// Sets the process's umask for the life of the object and puts the old one back afterwards.
class ScopedUmask {
public:
    explicit ScopedUmask(mode_t mask) : m_old(::umask(mask)) {}
    ~ScopedUmask() { ::umask(m_old); }
    ScopedUmask(const ScopedUmask&) = delete;
    ScopedUmask& operator=(const ScopedUmask&) = delete;

private:
    mode_t m_old;
};

// The permission bits of what stands at path (a link is not followed); -1 when nothing does.
inline int permissionsOf(const std::string& path)
{
    struct stat facts {};
    return ::lstat(path.c_str(), &facts) == 0 ? static_cast<int>(facts.st_mode & 07777) : -1;
}

} // namespace zorv::test
