/*
 * Converts bytes in one of four charsets to UTF-8 and back. DOS code pages go through iconv both
 * ways; Latin-1 is decoded by hand but encoded through iconv, and UTF-8 is checked when read and
 * copied when written. The two iconv loops work alike: iconv converts as far as it can, the input
 * it stops at is skipped, a substitute is written, and conversion goes on. A converter is opened
 * once per object and its state is shared by the calls, so one object must not be used by two
 * threads at once.
 */
#include "boxindex/charsets.h"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <cstdint>

namespace boxindex {

namespace {

    struct Named {
        std::string_view name;
        Charset charset;
    };
    // Both lookups walk this table, so a charset added to the enum needs an entry here; without
    // one charset_name gives an empty name.
    constexpr std::array<Named, 4> charset_names = { {
        { "cp437", Charset::cp437 },
        { "cp850", Charset::cp850 },
        { "latin1", Charset::latin1 },
        { "utf-8", Charset::utf8 },
    } };

    char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

    bool same_ignoring_case(std::string_view a, std::string_view b)
    {
        if (a.size() != b.size())
            return false;
        for (std::size_t at = 0; at < a.size(); ++at) {
            if (lower(a[at]) != lower(b[at]))
                return false;
        }
        return true;
    }

    constexpr std::string_view replacement = "\xef\xbf\xbd";

    // Handles codes up to 0xFFFF; its one caller passes Latin-1 bytes, so none is above 0xFF. 0xE9
    // becomes 0xC3 0xA9.
    void put_utf8(std::uint32_t code, std::string& text)
    {
        if (code < 0x80) {
            text += static_cast<char>(code);
        } else if (code < 0x800) {
            text += static_cast<char>(0xc0 | (code >> 6));
            text += static_cast<char>(0x80 | (code & 0x3f));
        } else {
            text += static_cast<char>(0xe0 | (code >> 12));
            text += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
            text += static_cast<char>(0x80 | (code & 0x3f));
        }
    }

    // The length of the valid UTF-8 sequence at the start of bytes (no overlong forms, no
    // surrogates, nothing past U+10FFFF), or 0.
    std::size_t utf8_sequence(std::string_view bytes)
    {
        // bytes must not be empty, as the first one is read unchecked.
        auto at = [&](std::size_t index) { return static_cast<unsigned char>(bytes[index]); };
        unsigned char first = at(0);
        if (first < 0x80)
            return 1;
        // 0x80 to 0xC1 give 0: the range holds the continuation bytes and two leads that could
        // only start overlong forms.
        std::size_t length = first >= 0xf0 ? 4 : first >= 0xe0 ? 3 : first >= 0xc2 ? 2 : 0;
        if (length == 0 || first > 0xf4 || bytes.size() < length)
            return 0;
        for (std::size_t index = 1; index < length; ++index) {
            if ((at(index) & 0xc0) != 0x80)
                return 0;
        }
        // The second byte settles the rest: after E0 or F0 a low one is overlong, after ED a high
        // one makes a surrogate, and after F4 a high one is past U+10FFFF.
        if ((first == 0xe0 && at(1) < 0xa0) || (first == 0xed && at(1) >= 0xa0) || (first == 0xf0 && at(1) < 0x90)
            || (first == 0xf4 && at(1) >= 0x90))
            return 0;
        return length;
    }

}

std::optional<Charset> charset_named(std::string_view name)
{
    for (Named const& named : charset_names) {
        if (same_ignoring_case(named.name, name))
            return named.charset;
    }
    return std::nullopt;
}

std::string_view charset_name(Charset charset)
{
    for (Named const& named : charset_names) {
        if (named.charset == charset)
            return named.name;
    }
    return {};
}

// An open iconv conversion, closed with its owner: the decoder's and the encoder's.
struct IconvHandle {
    // Takes a handle that did open: the constructors below test for iconv_open's -1 first, since
    // the destructor closes without a check.
    explicit IconvHandle(iconv_t opened)
        : handle(opened)
    {
    }
    ~IconvHandle() { iconv_close(handle); }
    IconvHandle(IconvHandle const&) = delete;
    IconvHandle& operator=(IconvHandle const&) = delete;

    iconv_t handle;
};

struct Decoder::Converter : IconvHandle {
    using IconvHandle::IconvHandle;
};

Decoder::Decoder(Charset charset)
    : m_charset(charset)
{
    if (charset == Charset::cp437 || charset == Charset::cp850) {
        iconv_t handle = iconv_open("UTF-8", charset == Charset::cp437 ? "CP437" : "CP850");
        if (handle != reinterpret_cast<iconv_t>(-1))
            m_converter = std::make_unique<Converter>(handle);
    }
}

Decoder::~Decoder() = default;

bool Decoder::decode(std::string_view bytes, std::string& text)
{
    // Cleared before anything is read, so bytes must not point into text.
    text.clear();
    bool valid = true;
    if (m_charset == Charset::latin1) {
        for (char byte : bytes)
            put_utf8(static_cast<unsigned char>(byte), text);
        return true;
    }
    if (m_charset == Charset::utf8 || m_converter == nullptr) {
        while (!bytes.empty()) {
            std::size_t length = utf8_sequence(bytes);
            // One bad byte is replaced and reading resumes at the next, so 0xC3 0x41 gives U+FFFD
            // and then 'A'.
            if (length == 0) {
                text += replacement;
                valid = false;
                length = 1;
            } else {
                text.append(bytes.substr(0, length));
            }
            bytes.remove_prefix(length);
        }
        return valid;
    }
    // A DOS code page byte gives at most three bytes of UTF-8.
    std::string out(3 * bytes.size() + 3, '\0');
    char* in_at = const_cast<char*>(bytes.data());
    std::size_t in_left = bytes.size();
    char* out_at = out.data();
    std::size_t out_left = out.size();
    // Null buffers put the converter back in its starting state, so nothing an earlier call left
    // behind affects this one.
    iconv(m_converter->handle, nullptr, nullptr, nullptr, nullptr);
    while (in_left > 0) {
        // On failure iconv has already moved the pointers and counts past what it converted, so
        // the loop goes on at the byte it refused.
        if (iconv(m_converter->handle, &in_at, &in_left, &out_at, &out_left) != static_cast<std::size_t>(-1))
            break;
        if (errno == E2BIG)
            break;
        // A byte the code page leaves undefined.
        valid = false;
        ++in_at;
        --in_left;
        for (char c : replacement) {
            *out_at++ = c;
            --out_left;
        }
    }
    // Four ASCII bytes get a buffer of 15 and leave 11 unused, so the text is cut to 4.
    out.resize(out.size() - out_left);
    text = std::move(out);
    return valid;
}

struct Encoder::Converter : IconvHandle {
    using IconvHandle::IconvHandle;
};

namespace {

    char const* iconv_name(Charset charset)
    {
        switch (charset) {
        case Charset::cp437:
            return "CP437";
        case Charset::cp850:
            return "CP850";
        case Charset::latin1:
            return "ISO-8859-1";
        case Charset::utf8:
            break;
        }
        return "UTF-8";
    }

}

Encoder::Encoder(Charset charset)
    : m_charset(charset)
{
    if (charset == Charset::utf8)
        return;
    iconv_t handle = iconv_open(iconv_name(charset), "UTF-8");
    if (handle != reinterpret_cast<iconv_t>(-1))
        m_converter = std::make_unique<Converter>(handle);
}

Encoder::~Encoder() = default;

bool Encoder::encode(std::string_view text, std::string& bytes)
{
    // Without a converter the text is passed through unchanged, and for a charset other than UTF-8
    // the false result says it was not converted.
    if (m_converter == nullptr) {
        bytes.assign(text);
        return m_charset == Charset::utf8;
    }
    // A character of UTF-8 takes at least one byte and gives at most one.
    std::string out(text.size() + 1, '\0');
    char* in_at = const_cast<char*>(text.data());
    std::size_t in_left = text.size();
    char* out_at = out.data();
    std::size_t out_left = out.size();
    bool whole = true;
    iconv(m_converter->handle, nullptr, nullptr, nullptr, nullptr);
    while (in_left > 0) {
        if (iconv(m_converter->handle, &in_at, &in_left, &out_at, &out_left) != static_cast<std::size_t>(-1))
            break;
        if (errno == E2BIG)
            break;
        // A character the charset lacks, or bytes that are no UTF-8: one '?' for it.
        whole = false;
        // The whole sequence is skipped, not one byte, so the euro sign, three bytes of UTF-8 that
        // cp437 lacks, becomes one '?' and not three.
        std::size_t length = utf8_sequence(std::string_view(in_at, in_left));
        length = length == 0 ? 1 : length;
        in_at += length;
        in_left -= length;
        *out_at++ = '?';
        --out_left;
    }
    out.resize(out.size() - out_left);
    bytes = std::move(out);
    return whole;
}

}
