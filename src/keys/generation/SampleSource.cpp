/*
 * Feeds captures from the operating system's random bytes when no mouse is moved.
 * systemRandomBytes reads through getrandom, retrying on EINTR and reading the rest from the
 * random device if getrandom fails. nextSample builds one position and tick from six such bytes,
 * and captureKey drives a whole capture from any source.
 */
#include "keys/generation/SampleSource.h"

#include <array>
#include <cerrno>

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include "cipher/ZorvCipher.h"
#include "keys/generation/MouseEntropyCapture.h"

namespace zorv {

namespace {

bool readFromDevice(std::uint8_t* buffer, std::size_t length)
{
    const int descriptor = ::open("/dev/urandom", O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    std::size_t done = 0;
    while (done < length) {
        const ssize_t got = ::read(descriptor, buffer + done, length - done);
        if (got < 0 && errno == EINTR)
            continue;
        // End of data, or a read error other than EINTR, stops the loop, and the short count then
        // makes the result false.
        if (got <= 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    ::close(descriptor);
    return done == length;
}

bool systemRandomBytes(std::uint8_t* buffer, std::size_t length)
{
    std::size_t done = 0;
    while (done < length) {
        const ssize_t got = ::getrandom(buffer + done, length - done, 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return readFromDevice(buffer + done, length - done);
        done += static_cast<std::size_t>(got);
    }
    return true;
}

} // namespace

std::optional<MouseSample> SystemRandomSampleSource::nextSample()
{
    std::array<std::uint8_t, 6> bytes{};
    if (!systemRandomBytes(bytes.data(), bytes.size()))
        return std::nullopt;
    MouseSample sample;
    // One byte per axis puts x and y in 0..255; bytes 2 to 5 form the tick, lowest byte first.
    sample.x = bytes[0];
    sample.y = bytes[1];
    sample.tick = static_cast<std::uint32_t>(bytes[2]) | static_cast<std::uint32_t>(bytes[3]) << 8 |
                  static_cast<std::uint32_t>(bytes[4]) << 16 | static_cast<std::uint32_t>(bytes[5]) << 24;
    SecureZero(bytes.data(), bytes.size());
    return sample;
}

bool captureKey(MouseEntropyCapture& capture, SampleSource& source, std::size_t moveLimit)
{
    capture.start();
    for (std::size_t move = 0; move < moveLimit; ++move) {
        std::optional<MouseSample> sample = source.nextSample();
        if (!sample)
            break;
        const MouseEntropyCapture::Move result = capture.mouseMove(sample->x, sample->y, sample->tick);
        sample.reset();
        if (result == MouseEntropyCapture::Move::Finished)
            return true;
    }
    // Reached when the source fails or moveLimit samples did not finish the key. With moveLimit 0
    // the capture is started and cancelled at once.
    capture.cancel();
    return false;
}

} // namespace zorv
