/*
 * Reads key lines from a caller's descriptor by feeding readSecretLine one byte at a time from a
 * 4096-byte SecureBytes buffer that read() refills. After each line the loop checks for a read
 * error first, then stops on end of input or an over-long line, and keeps only non-empty lines.
 */
#include "cli/KeyDescriptor.h"

#include <cerrno>
#include <cstring>

#include <unistd.h>

#include "cli/SecretLine.h"
#include "keys/KeySet.h"

namespace zorv::cli {

namespace {

// Hands out the bytes of a descriptor one at a time from a locked buffer.
class DescriptorBytes {
public:
    explicit DescriptorBytes(int descriptor) : m_descriptor(descriptor) {}

    // Hands out the buffered bytes and refills once all filled bytes are used. -1 means either end
    // of input or a read error; error() tells the two apart.
    int next()
    {
        if (m_position == m_filled && !refill())
            return -1;
        return m_buffer[m_position++];
    }
    int error() const { return m_error; }

private:
    bool refill()
    {
        // The previous chunk is zeroed before each read, so no earlier key bytes stay behind in
        // the buffer.
        m_buffer.zero();
        m_position = 0;
        m_filled = 0;
        for (;;) {
            const ssize_t got = ::read(m_descriptor, m_buffer.data(), m_buffer.size());
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                m_error = errno;
            // A result of 0 is end of file and leaves m_error at 0. A negative result has already
            // recorded errno.
            if (got <= 0)
                return false;
            m_filled = static_cast<std::size_t>(got);
            return true;
        }
    }

    int m_descriptor;
    SecureBytes m_buffer{4096};
    std::size_t m_position = 0;
    std::size_t m_filled = 0;
    int m_error = 0;
};

} // namespace

bool readKeyTextsFromDescriptor(int descriptor, std::vector<SecureText>& texts, std::string& error)
{
    DescriptorBytes bytes(descriptor);
    const std::string where = "file descriptor " + std::to_string(descriptor);
    for (;;) {
        SecureText text(KeySet::kMaxKeyTextLength);
        const SecretLine line = readSecretLine([&bytes] { return bytes.next(); }, text);
        // A read error reaches readSecretLine as -1, the same as end of input. So the error is
        // checked before the line outcome, or a failed read would end quietly as success.
        if (bytes.error() != 0) {
            error = "cannot read keys from " + where + ": " + std::strerror(bytes.error());
            return false;
        }
        if (line == SecretLine::EndOfInput)
            return true;
        if (line == SecretLine::TooLong) {
            error = "a key text read from " + where + " is longer than " + std::to_string(KeySet::kMaxKeyTextLength) +
                    " characters";
            return false;
        }
        // An empty line is dropped; its SecureText goes away at the end of the iteration.
        if (!text.empty())
            texts.push_back(std::move(text));
    }
}

} // namespace zorv::cli
