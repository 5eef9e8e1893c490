#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "FileContent.h"
#include "TemporaryFolder.h"
#include "interaction/ScriptedInteraction.h"

namespace zorv::test {

// Points the configuration folder (and so saved-keys.txt) into a test's own folder.
class ScopedConfigHome {
public:
    explicit ScopedConfigHome(const std::string& folder)
    {
        if (const char* old = std::getenv("XDG_CONFIG_HOME"))
            m_old = old;
        ::setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    }
    ~ScopedConfigHome()
    {
        if (m_old)
            ::setenv("XDG_CONFIG_HOME", m_old->c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
    }
    ScopedConfigHome(const ScopedConfigHome&) = delete;
    ScopedConfigHome& operator=(const ScopedConfigHome&) = delete;

private:
    std::optional<std::string> m_old;
};

// A scripted port that fails the test on any question it was not told about.
class StrictInteraction : public ScriptedInteraction {
public:
    StrictInteraction()
    {
        onUnexpected = [](const std::string& problem) { ADD_FAILURE() << problem; };
    }
};

} // namespace zorv::test
