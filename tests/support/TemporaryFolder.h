#pragma once

#include <string>

namespace zorv::test {

// A fresh folder under $TMPDIR (or /tmp) for one test, removed with all it holds when
// the object goes away. Permissions are restored before removal, so tests may leave
// read-only files behind.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    // The folder, without a trailing slash.
    const std::string& path() const { return m_path; }
    // path() + "/" + name.
    std::string file(const std::string& name) const { return m_path + "/" + name; }
    // Creates the file name with the given content and returns its full path.
    std::string writeFile(const std::string& name, const std::string& content = {}) const;

private:
    std::string m_path;
};

} // namespace zorv::test
