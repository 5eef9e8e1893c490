#include "ui/shell/ShellTexts.h"

namespace zorv {

std::string DocumentMissingText(const std::string& path)
{
    return "File " + path + " does not exist";
}

std::string DocumentNotOpenedText(const std::string& path)
{
    return "No application could open file " + path;
}

} // namespace zorv
