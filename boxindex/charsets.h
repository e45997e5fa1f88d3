#pragma once
// The charsets names and descriptions are read in, and their decoding to UTF-8 through
// the C library's iconv: the only part of the program that sees <iconv.h>. What cannot
// be decoded becomes U+FFFD and is counted; the bytes as read are kept beside the text
// by the caller, so nothing is lost to a wrong guess.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace boxindex {

enum class Charset { cp437, cp850, latin1, utf8 };

// "cp437", "cp850", "latin1" or "utf-8" (case ignored); nothing for any other name.
std::optional<Charset> charset_named(std::string_view name);
std::string_view charset_name(Charset charset);

class Decoder {
public:
    explicit Decoder(Charset charset);
    ~Decoder();
    Decoder(Decoder const&) = delete;
    Decoder& operator=(Decoder const&) = delete;

    // The UTF-8 text of bytes. False when some bytes were not valid in the charset.
    bool decode(std::string_view bytes, std::string& text);
    std::string decoded(std::string_view bytes)
    {
        std::string text;
        (void)decode(bytes, text);
        return text;
    }
    Charset charset() const { return m_charset; }

private:
    struct Converter;
    Charset m_charset;
    std::unique_ptr<Converter> m_converter; // none for UTF-8 and Latin-1, decoded here
};

// UTF-8 text written in a charset, for the exports whose readers expect a DOS code page.
class Encoder {
public:
    explicit Encoder(Charset charset);
    ~Encoder();
    Encoder(Encoder const&) = delete;
    Encoder& operator=(Encoder const&) = delete;

    // The bytes of text in the charset; a character it lacks becomes '?'. False when one
    // did.
    bool encode(std::string_view text, std::string& bytes);

private:
    struct Converter;
    Charset m_charset;
    std::unique_ptr<Converter> m_converter; // none for UTF-8
};

}
