#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace zorv {

class MouseEntropyCapture;

// One cursor position relative to the capture area and the tick count at which it was seen.
struct MouseSample {
    int x = 0;
    int y = 0;
    std::uint32_t tick = 0;
};

// Where a capture's samples come from when nobody moves a mouse.
class SampleSource {
public:
    virtual ~SampleSource() = default;
    // The next sample; nothing when the source has failed.
    virtual std::optional<MouseSample> nextSample() = 0;
};

// Samples made of the system's random bytes: a position of 0..255 on each axis and a
// 32-bit tick count, which the capture mixes in exactly as it mixes mouse moves.
class SystemRandomSampleSource : public SampleSource {
public:
    std::optional<MouseSample> nextSample() override;
};

// Runs a whole capture from a source: starts it and feeds samples until the key is
// finished. Gives up, cancelling the capture, when the source fails or has given
// moveLimit samples without finishing the key.
bool captureKey(MouseEntropyCapture& capture, SampleSource& source, std::size_t moveLimit = 1'000'000);

} // namespace zorv
