#include "FileContent.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace zorv::test {

std::string readFile(const std::string& path)
{
    return readFileIfPresent(path).value_or(std::string());
}

std::optional<std::string> readFileIfPresent(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string writeFile(const std::string& path, const std::string& content)
{
    std::error_code ignored; // a folder that cannot be made shows as a file that was not written
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
    return path;
}

} // namespace zorv::test
