/*
 * Turns a series of cursor positions into a key text by mixing each one into the cipher's
 * permutation. start sets the sample target from KeySize and SamplesPerKeyByte and resets the
 * permutation. Each mouseMove builds an 8-byte sample in the work buffer, mixes it, draws a new
 * complete key text, and counts the move if it is far enough away in space and time. After the
 * last counted sample the capture stops, with the finished text in KeyText.
 */
#include "keys/generation/MouseEntropyCapture.h"

#include <algorithm>
#include <cstdlib>

#include "cipher/ZorvCipher.h"
#include "keys/KeySet.h"
#include "keys/generation/KeyTextGenerator.h"

namespace zorv {

namespace {

std::string twoHexDigits(unsigned value)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    return {kDigits[(value >> 4) & 15u], kDigits[value & 15u]};
}

std::uint8_t lowByte(std::int64_t value)
{
    return static_cast<std::uint8_t>(static_cast<std::uint64_t>(value) & 0xFFu);
}

} // namespace

MouseEntropyCapture::MouseEntropyCapture(KeySet& keySet) : m_keySet(keySet) {}

void MouseEntropyCapture::start()
{
    m_generating = true;
    m_keySet.recomputeKeyTextLength();
    m_keySet.wipeKeyText();
    m_keySet.wipeSecondInput();
    m_samplesNeeded = m_keySet.KeySize() * m_keySet.SamplesPerKeyByte();
    clearCounters();
    resetDisplay();
    m_keySet.resetPermutation();
    m_freshPermutation = true;
}

MouseEntropyCapture::Move MouseEntropyCapture::mouseMove(int x, int y, std::uint32_t tick)
{
    if (!m_generating)
        return Move::Ignored;

    // The product wraps modulo 2^32. For example, tick 1000 gives 157000, which is 0x26548, so the
    // time-stamp counter shows 48.
    const std::uint32_t timeStamp = tick * TimeStampFactor;
    m_timeStampText = twoHexDigits(timeStamp & 0xFFu);

    std::uint8_t* sample = m_keySet.workBuffer().data();
    sample[0] = lowByte(m_lastX);
    sample[1] = lowByte(m_lastY);
    for (unsigned i = 0; i < 4; ++i)
        sample[2 + i] = static_cast<std::uint8_t>(timeStamp >> (8 * i));
    sample[6] = lowByte(y);
    sample[7] = lowByte(x);
    // The last argument is false only for the first sample after start, which mixes into the
    // freshly reset permutation.
    m_keySet.cipher().ZorvKsa(sample, kSampleSize, !m_freshPermutation);
    m_freshPermutation = false;

    generateCompleteKeyText(m_keySet);

    const std::int64_t distance = std::llabs(std::int64_t{x} - m_lastX) + std::llabs(std::int64_t{y} - m_lastY);
    // The tick count wraps after 49.7 days; the difference is taken across the wrap.
    const std::int64_t interval = std::llabs(static_cast<std::int32_t>(tick - m_lastTick));
    // A move too close in distance or time is still mixed in and still redraws the key text, but
    // it leaves the count and the reference position unchanged. For example, a move from (10,10)
    // to (15,14) is 9 pixels away, which counts if 60 ms have passed.
    if (distance < kMinimumDistance || interval < kMinimumIntervalMs)
        return Move::Mixed;

    m_lastX = x;
    m_lastY = y;
    m_lastTick = tick;
    ++m_sampleCount;
    m_shownCount = m_sampleCount;
    m_cursorStampText = twoHexDigits(lowByte(std::int64_t{x} * y));
    if (m_sampleCount < m_samplesNeeded)
        return Move::Accepted;

    // LargestKeySize keeps the biggest key size finished so far.
    m_keySet.setLargestKeySize(std::max(m_keySet.LargestKeySize(), m_keySet.KeySize()));
    m_generating = false;
    clearCounters();
    m_keySet.resetPermutation();
    return Move::Finished;
}

void MouseEntropyCapture::cancel()
{
    m_generating = false;
    clearCounters();
    resetDisplay();
    m_keySet.resetPermutation();
    m_keySet.wipeKeyText();
    m_keySet.wipeSecondInput();
}

void MouseEntropyCapture::resetDisplay()
{
    m_shownCount = 0;
    m_cursorStampText = "0";
    m_timeStampText = "0";
}

void MouseEntropyCapture::clearCounters()
{
    m_sampleCount = 0;
    m_lastX = 0;
    m_lastY = 0;
    m_lastTick = 0;
}

} // namespace zorv
