#pragma once

#include <cstdint>
#include <string>

namespace zorv {

class KeySet;

// Makes a key from a series of cursor positions and their times. Every position mixes an
// 8-byte sample (the last accepted position, the time stamp and the current position)
// into the cipher's permutation, and a fresh key text over the selected groups is drawn
// from the keystream each time. A position counts as a sample when it lies at least 8
// pixels (both axes added) and 60 milliseconds away from the last counted one; the key is
// finished after KeySize x SamplesPerKeyByte counted samples.
//
// The desktop feeds the mouse moves over the capture area; the command-line tool feeds
// samples from the system's random source (see SampleSource.h).
class MouseEntropyCapture {
public:
    // The tick count is multiplied by this odd constant to form the time stamp, so that the
    // millisecond timing of the moves spreads over all four time-stamp bytes.
    static constexpr std::uint8_t TimeStampFactor = 157;
    static constexpr int kMinimumDistance = 8;
    static constexpr std::int64_t kMinimumIntervalMs = 60;
    static constexpr std::size_t kSampleSize = 8;

    enum class Move {
        Ignored,  // no capture running
        Mixed,    // mixed in, not counted
        Accepted, // mixed in and counted
        Finished, // counted, and the key is complete: KeyText holds it
    };

    explicit MouseEntropyCapture(KeySet& keySet);

    // Starts a capture: KeyTextLength is computed for the current size and groups, the key
    // text and the second input are wiped, the counters are zero and the cipher's
    // permutation starts afresh, so that the key depends on the samples alone.
    void start();
    // One cursor position (relative to the capture area) at the given tick count.
    Move mouseMove(int x, int y, std::uint32_t tick);
    // Ends a capture without a key: the key text and the second input are wiped, the
    // counters and the display return to zero.
    void cancel();
    // Display back to zero (progress and the three counters) without touching a capture.
    void resetDisplay();

    bool generating() const { return m_generating; }
    int sampleCount() const { return m_sampleCount; }
    // The number of counted samples a key needs: the maximum of the progress bar.
    int samplesNeeded() const { return m_samplesNeeded; }

    // What the capture area's counters show.
    int progress() const { return m_shownCount; }
    std::string randomBytesText() const { return std::to_string(m_shownCount); }
    const std::string& cursorStampText() const { return m_cursorStampText; }
    const std::string& timeStampText() const { return m_timeStampText; }

private:
    void clearCounters();

    KeySet& m_keySet;
    bool m_generating = false;
    bool m_freshPermutation = false; // the next sample's schedule run starts from a reset
    int m_sampleCount = 0;
    int m_samplesNeeded = 0;
    int m_lastX = 0;
    int m_lastY = 0;
    std::uint32_t m_lastTick = 0;
    int m_shownCount = 0;
    std::string m_cursorStampText = "0";
    std::string m_timeStampText = "0";
};

} // namespace zorv
