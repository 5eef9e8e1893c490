#include "interaction/ProgressState.h"

#include <cmath>

namespace zorv {

void ProgressState::start(const std::string& message, std::int64_t total)
{
    m_abortRequested = false;
    m_mayClose = false;
    m_running = true;
    m_scale = static_cast<double>(total) / kBarMaximum;
    m_done = 0;
    m_bar = 0;
    setHeadline(message);
    m_detail.clear();
}

void ProgressState::add(std::int64_t amount)
{
    if (m_scale <= 0.0)
        return;
    if (amount < 0) {
        m_bar = kBarMaximum;
        return;
    }
    m_done += amount;
    updateBar();
}

void ProgressState::set(std::int64_t done)
{
    if (m_scale <= 0.0 || done < 0)
        return;
    m_done = done;
    updateBar();
}

void ProgressState::finish()
{
    m_mayClose = true;
    m_running = false;
}

void ProgressState::updateBar()
{
    // A done amount beyond the total (a file that grew while it was read) keeps the bar full
    // instead of running past its end.
    const double steps = std::round(static_cast<double>(m_done) / m_scale);
    m_bar = steps >= kBarMaximum ? kBarMaximum : static_cast<int>(steps);
}

} // namespace zorv
