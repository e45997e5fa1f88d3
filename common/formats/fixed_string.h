#pragma once
// A text of fixed capacity N stored as a length byte and N byte positions: the layout of
// every text field of the record files, and of every working text (capacity 255).
#include <algorithm>
#include <array>
#include <compare>
#include <cstddef>
#include <cstring>
#include <string_view>

namespace common {

template<std::size_t N>
class FixedString {
    static_assert(N >= 1 && N <= 255);

public:
    static constexpr std::size_t capacity = N;
    static constexpr std::size_t image_size = 1 + N;

    FixedString()
        : m_bytes {}
    {
    }
    explicit FixedString(std::string_view text)
        : m_bytes {}
    {
        assign(text);
    }

    // A text to be filled in place at once (a joined text): its bytes are not cleared
    // first, since they are written before they are read. Its unused positions hold
    // whatever they held until the first assign() clears them.
    struct Unfilled { };
    explicit FixedString(Unfilled)
        : m_tail_zero(false)
    {
        m_bytes[0] = 0;
    }

    // Keeps the first N bytes; the positions past the new length are zero-filled, so
    // two writers of the same text give the same bytes.
    void assign(std::string_view text)
    {
        std::size_t length = std::min(text.size(), N);
        if (length > 0)
            std::memmove(m_bytes.data() + 1, text.data(), length);
        if (!m_tail_zero) {
            std::memset(m_bytes.data() + 1 + length, 0, N - length);
            m_tail_zero = true;
        }
        set_length(length);
    }

    // A length byte beyond the capacity (never written by this system) reads as the
    // capacity: only the field's own bytes count.
    std::size_t length() const { return std::min<std::size_t>(m_bytes[0], N); }
    bool empty() const { return length() == 0; }
    std::string_view view() const
    {
        return { reinterpret_cast<char const*>(m_bytes.data() + 1), length() };
    }

    // Direct filling, for readers that build the text in place: write the bytes through
    // data(), then give their count to set_length().
    char* data() { return reinterpret_cast<char*>(m_bytes.data() + 1); }
    void set_length(std::size_t length)
    {
        length = std::min(length, N);
        // A text whose unused positions are all zero stays so: only the bytes a longer
        // text left behind are cleared.
        if (m_tail_zero && length < this->length())
            std::memset(m_bytes.data() + 1 + length, 0, this->length() - length);
        m_bytes[0] = static_cast<unsigned char>(length);
    }

    // The stored image, length byte first, exactly as it lies in a record.
    unsigned char const* image() const { return m_bytes.data(); }
    unsigned char* image()
    {
        m_tail_zero = false; // the image may now be anything a record holds
        return m_bytes.data();
    }

    friend bool operator==(FixedString const& a, FixedString const& b) { return a.view() == b.view(); }
    // Unsigned byte order, a shorter prefix first (std::string_view compares through
    // char_traits<char>, whose compare is memcmp: unsigned bytes).
    friend std::strong_ordering operator<=>(FixedString const& a, FixedString const& b)
    {
        int order = a.view().compare(b.view());
        return order < 0 ? std::strong_ordering::less
                         : order > 0 ? std::strong_ordering::greater : std::strong_ordering::equal;
    }

private:
    std::array<unsigned char, 1 + N> m_bytes;
    // Whether every position past the length is known to hold zero, so that a shorter
    // text needs to clear only the bytes the longer one left rather than all N: the
    // working line of every text tool and the record fields of recflip's modes 1 and 2
    // are filled again for each line (goals in docs/performance.md; the recflip-1,
    // recflip-2, sealline and padcols rows of
    // `BENCH_ONLY="recflip-1 recflip-2 sealline padcols" bash bench/run.sh` measure it).
    bool m_tail_zero { true };
};

// Every working text: a line, a joined line, a field cut from a line.
using Line = FixedString<255>;

}
