#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "FileContent.h"
#include "TemporaryFolder.h"
#include "cipher/ZorvCipher.h"
#include "interaction/ScriptedInteraction.h"

namespace zorv::test {

// A port whose unexpected questions fail the test, and which can act (disarm a fault,
// say) at the moment a question is put, before it is answered.
class WipePort : public ScriptedInteraction {
public:
    WipePort()
    {
        onUnexpected = [](const std::string& problem) { ADD_FAILURE() << problem; };
    }
    std::function<void(const std::string& text)> onQuestion;

    // Texts of every message, in order.
    std::vector<std::string> texts() const;

protected:
    int presentMessageBox(const std::string& text, int buttons, MessageKind kind) override
    {
        if (onQuestion && buttons != kButtonOk) {
            onQuestion(text);
        }
        return ScriptedInteraction::presentMessageBox(text, buttons, kind);
    }
};

inline constexpr int kFailureButtons = kButtonYes | kButtonRetry | kButtonYesToAll | kButtonBreak;

// Two ciphers keyed alike give the same keystream: one is handed to the engine, the other
// tells a test what the engine drew from it.
void seed(ZorvCipher& cipher);
// The next length keystream bytes of the reference cipher.
std::string keystream(ZorvCipher& reference, std::size_t length);

// Content that no keystream run reproduces by chance.
std::string pattern(std::size_t length, char salt = 'a');

std::string makeFolder(const std::string& path);
// The names in a folder, sorted; empty when it cannot be listed.
std::vector<std::string> namesIn(const std::string& folder);
bool exists(const std::string& path);
// The 58 characters, in order, that wiped names are drawn from, written out here so that the
// tests do not take them from the code under test.
inline constexpr std::string_view kNameAlphabet = "!#$%&'()+,-0123456789;=@abcdefghijklmnopqrstuvwxyz[]^_`}{~";
// Every character of name is one of kNameAlphabet.
bool fromAlphabet(const std::string& name);

} // namespace zorv::test
