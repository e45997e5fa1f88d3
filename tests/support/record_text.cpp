/*
 * Converts between packed binary records and a text form that tests can hold and compare. The
 * first line of the text names the record type; each later line is either tab-separated, escaped
 * fields or "raw " with hex bytes. make_records turns text into bytes and dump_records goes the
 * other way, writing fields only when encoding them again gives the same bytes, and raw hex
 * otherwise.
 */
#include "tests/support/record_text.h"

#include "common/formats/records.h"

#include <cstdio>
#include <stdexcept>
#include <vector>

namespace suite_test {

namespace {
    // Tabs and line ends inside a field come out as \x09 or \x0a, so they cannot be taken for the
    // separators of the text form.
    std::string escape_field(std::string_view bytes)
    {
        std::string text;
        // unsigned char keeps bytes from 0x80 up positive, so 0xE9 is written as \xe9 without sign
        // extension.
        for (unsigned char c : bytes) {
            if (c == '\\')
                text += "\\\\";
            else if (c < 0x20 || c > 0x7E) {
                char hex[8];
                std::snprintf(hex, sizeof hex, "\\x%02x", c);
                text += hex;
            } else
                text += static_cast<char>(c);
        }
        return text;
    }

    int hex_value(char c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        throw std::runtime_error("bad hex digit");
    }

    // Undoes escape_field, and accepts upper-case hex digits too. A backslash followed by anything
    // but another backslash or x and two hex digits throws.
    std::string unescape_field(std::string_view text)
    {
        std::string bytes;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] != '\\') {
                bytes += text[i];
                continue;
            }
            if (i + 1 < text.size() && text[i + 1] == '\\') {
                bytes += '\\';
                ++i;
            } else if (i + 3 < text.size() && text[i + 1] == 'x') {
                // \x41 gives 4 * 16 + 1 = 65, the letter A.
                bytes += static_cast<char>(hex_value(text[i + 2]) * 16 + hex_value(text[i + 3]));
                // Stops on the second digit; the loop's own ++i then steps past it.
                i += 3;
            } else
                throw std::runtime_error("bad escape in record text");
        }
        return bytes;
    }

    // Keeps empty parts, so the field count is the number of separators plus one: "a\t" gives "a"
    // and "", and empty text gives one empty part. The parts are views into text, which must
    // outlive them.
    std::vector<std::string_view> split(std::string_view text, char separator)
    {
        std::vector<std::string_view> parts;
        for (;;) {
            auto at = text.find(separator);
            // Without a separator, at is npos and substr takes the whole rest, so the last part is
            // pushed before the return.
            parts.push_back(text.substr(0, at));
            if (at == std::string_view::npos)
                return parts;
            text.remove_prefix(at + 1);
        }
    }

    std::string hex_bytes(std::string_view bytes)
    {
        std::string text;
        for (unsigned char c : bytes) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%02x", c);
            text += hex;
        }
        return text;
    }

    // encode gets a bare pointer, so the buffer has to be Record::size bytes beforehand.
    template<typename Record>
    std::string image_of(Record const& record)
    {
        std::string image(Record::size, '\0');
        record.encode(reinterpret_cast<unsigned char*>(image.data()));
        return image;
    }

    std::string index_image(std::vector<std::string_view> const& fields)
    {
        if (fields.size() != 6)
            throw std::runtime_error("an INDXREC line needs 6 fields");
        common::INDXREC record;
        record.FILENAME.assign(unescape_field(fields[0]));
        // Read as 64 bits, then narrowed: 4294967295 becomes -1. Text that does not start with a
        // number makes stoll throw.
        record.BYTES = static_cast<std::int32_t>(std::stoll(std::string(fields[1])));
        record.DATE.assign(unescape_field(fields[2]));
        record.VOL.assign(unescape_field(fields[3]));
        record.CAT.assign(unescape_field(fields[4]));
        record.DESC.assign(unescape_field(fields[5]));
        return image_of(record);
    }

    std::string list_image(std::vector<std::string_view> const& fields)
    {
        if (fields.size() != 2)
            throw std::runtime_error("a BBSREC line needs 2 fields");
        common::BBSREC record;
        record.FILENAME.assign(unescape_field(fields[0]));
        record.DESC.assign(unescape_field(fields[1]));
        return image_of(record);
    }

    // The fields' text form, or "" when the image is not what those fields give (unused
    // bytes that are not zero, a length byte beyond a field's capacity).
    std::string index_fields(std::string_view image)
    {
        common::INDXREC record;
        record.decode(reinterpret_cast<unsigned char const*>(image.data()));
        // Only what view() shows is carried over to the fresh record, so leftovers elsewhere in
        // the image make the comparison below fail.
        common::INDXREC rebuilt;
        rebuilt.FILENAME.assign(record.FILENAME.view());
        rebuilt.BYTES = record.BYTES;
        rebuilt.DATE.assign(record.DATE.view());
        rebuilt.VOL.assign(record.VOL.view());
        rebuilt.CAT.assign(record.CAT.view());
        rebuilt.DESC.assign(record.DESC.view());
        if (image_of(rebuilt) != image)
            return {};
        return escape_field(record.FILENAME.view()) + "\t" + std::to_string(record.BYTES) + "\t"
            + escape_field(record.DATE.view()) + "\t" + escape_field(record.VOL.view()) + "\t"
            + escape_field(record.CAT.view()) + "\t" + escape_field(record.DESC.view());
    }

    // The same round-trip test as index_fields, for the two fields of a BBSREC.
    std::string list_fields(std::string_view image)
    {
        common::BBSREC record;
        record.decode(reinterpret_cast<unsigned char const*>(image.data()));
        common::BBSREC rebuilt;
        rebuilt.FILENAME.assign(record.FILENAME.view());
        rebuilt.DESC.assign(record.DESC.view());
        if (image_of(rebuilt) != image)
            return {};
        return escape_field(record.FILENAME.view()) + "\t" + escape_field(record.DESC.view());
    }
}

std::string record_type_of(std::string_view text)
{
    // Without a line end, end is npos and the whole text is taken as the type, which makes a text
    // with no records valid.
    auto end = text.find('\n');
    std::string type(text.substr(0, end));
    if (!type.empty() && type.back() == '\r')
        type.pop_back();
    if (type != "INDXREC" && type != "BBSREC")
        throw std::runtime_error("record text must start with INDXREC or BBSREC");
    return type;
}

std::string make_records(std::string_view text)
{
    std::string type = record_type_of(text);
    bool index = type == "INDXREC";
    std::string bytes;
    auto lines = split(text, '\n');
    for (std::size_t i = 1; i < lines.size(); ++i) {
        auto line = lines[i];
        // The text after a final "\n" is an empty line too, and must not count as a record.
        if (line.empty())
            continue;
        // Raw bytes are appended as they are, with no check against the record size, so a test can
        // write damaged or cut-off records: "raw 0aff" adds just two bytes.
        if (line.starts_with("raw ")) {
            auto hex = line.substr(4);
            if (hex.size() % 2)
                throw std::runtime_error("odd hex length");
            for (std::size_t at = 0; at < hex.size(); at += 2)
                bytes += static_cast<char>(hex_value(hex[at]) * 16 + hex_value(hex[at + 1]));
            continue;
        }
        auto fields = split(line, '\t');
        bytes += index ? index_image(fields) : list_image(fields);
    }
    return bytes;
}

std::string dump_records(std::string_view type, std::string_view bytes)
{
    // Any type other than INDXREC is read as BBSREC here; unlike make_records, this does not check
    // the name.
    bool index = type == "INDXREC";
    std::size_t size = index ? common::INDXREC::size : common::BBSREC::size;
    std::string text(type);
    text += "\n";
    for (std::size_t at = 0; at < bytes.size(); at += size) {
        // substr clips at the end of bytes, so the last image may be shorter than a record.
        auto image = bytes.substr(at, size);
        std::string fields;
        // decode is handed only a pointer, so a short image must not reach it; it stays without
        // fields and is written as raw.
        if (image.size() == size)
            fields = index ? index_fields(image) : list_fields(image);
        // Empty can only mean "not representable": the field form holds at least one tab, even
        // when all its fields are blank.
        text += fields.empty() ? "raw " + hex_bytes(image) : fields;
        text += "\n";
    }
    return text;
}

}
