#pragma once

#include <cstdint>
#include <string>

namespace zorv {

enum class ProgressEvent { Started, Headline, Detail, Bar, Finished };

// What the progress window shows and the flags it shares with the running operation.
// The bar runs from 0 to kBarMaximum; an operation reports amounts in its own unit
// (usually bytes) and the scale turns them into bar steps.
class ProgressState {
public:
    static constexpr int kBarMaximum = 500;

    void start(const std::string& message, std::int64_t total);
    void setHeadline(const std::string& message) { m_headline = message + "..."; }
    void setDetail(const std::string& text) { m_detail = text; }
    // A negative amount fills the bar; nothing changes while the total is 0.
    void add(std::int64_t amount);
    // Ignored while the total is 0 and for negative amounts.
    void set(std::int64_t done);
    void finish();

    bool abortRequested() const { return m_abortRequested; }
    void requestAbort() { m_abortRequested = true; }
    void clearAbort() { m_abortRequested = false; }
    bool mayClose() const { return m_mayClose; }

    bool running() const { return m_running; }
    const std::string& headline() const { return m_headline; }
    const std::string& detail() const { return m_detail; }
    int bar() const { return m_bar; }
    std::int64_t done() const { return m_done; }
    double scale() const { return m_scale; }

private:
    void updateBar();

    bool m_abortRequested = false;
    bool m_mayClose = true;
    bool m_running = false;
    double m_scale = 0.0;
    std::int64_t m_done = 0;
    int m_bar = 0;
    std::string m_headline;
    std::string m_detail;
};

} // namespace zorv
