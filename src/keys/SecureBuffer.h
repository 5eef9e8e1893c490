#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace zorv {

// A fixed-size block for key material. It is page-aligned and locked into memory where
// the system allows it (a refusal is ignored), kept out of core dumps, and overwritten
// with zeros before it is released. It never grows, so no copy of its content is left
// behind by a reallocation.
class SecureBytes {
public:
    explicit SecureBytes(std::size_t size);
    ~SecureBytes();
    SecureBytes(SecureBytes&& other) noexcept;
    SecureBytes& operator=(SecureBytes&& other) noexcept;
    SecureBytes(const SecureBytes&) = delete;
    SecureBytes& operator=(const SecureBytes&) = delete;

    std::uint8_t* data() { return m_data; }
    const std::uint8_t* data() const { return m_data; }
    std::size_t size() const { return m_size; }
    std::span<std::uint8_t> span() { return {m_data, m_size}; }
    std::span<const std::uint8_t> span() const { return {m_data, m_size}; }
    std::uint8_t& operator[](std::size_t index) { return m_data[index]; }
    std::uint8_t operator[](std::size_t index) const { return m_data[index]; }

    // Overwrites the whole block with zeros.
    void zero();
    bool isZero() const;

private:
    void release();

    std::uint8_t* m_data = nullptr;
    std::size_t m_size = 0;
    std::size_t m_allocated = 0;
};

// A byte string of bounded length held in a SecureBytes block: key texts and the like.
// Clearing it wipes every byte it ever held.
class SecureText {
public:
    explicit SecureText(std::size_t capacity);

    std::string_view view() const { return {reinterpret_cast<const char*>(m_bytes.data()), m_length}; }
    std::size_t size() const { return m_length; }
    bool empty() const { return m_length == 0; }
    std::size_t capacity() const { return m_bytes.size(); }

    // Replaces the content; a text longer than the capacity is refused and nothing changes.
    bool assign(std::string_view text);
    // Appends one character; refused when the text is full.
    bool push_back(char character);
    // Wipes the whole block and leaves the text empty.
    void clear();

    friend bool operator==(const SecureText& a, const SecureText& b) { return a.view() == b.view(); }

private:
    SecureBytes m_bytes;
    std::size_t m_length = 0;
};

} // namespace zorv
