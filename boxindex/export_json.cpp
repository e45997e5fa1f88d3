/*
 * Walks the catalogue view and appends its JSON to one string. A small writer looks after commas,
 * keys and escapes, and the helpers for volumes, files and descriptions fill objects that their
 * caller has opened. Both output forms use these helpers, so a field added to one of them shows up
 * in both. The writer does not check nesting: each open needs its matching close, with the right
 * bracket, from the code that calls it.
 */
#include "boxindex/export_json.h"

#include "boxindex/export_text.h"

#include <string_view>

namespace boxindex {

namespace {
    // Builds one JSON value at a time; a comma goes before every member but the first
    // of its object or array.
    class JsonWriter {
    public:
        explicit JsonWriter(std::string& out)
            : m_out(out)
        {
        }
        // The bracket is itself a member of what surrounds it, so start runs first and may write a
        // comma. Only then is the flag set, for the still empty inside.
        void open(char bracket, std::string_view key = {})
        {
            start(key);
            m_out += bracket;
            m_first = true;
        }
        // What was just closed is a member of its parent, so whatever follows needs a comma. That
        // holds for an empty array too, and is why one flag is enough and no stack of levels is
        // kept.
        void close(char bracket)
        {
            m_out += bracket;
            m_first = false;
        }
        // An empty value is written as "" here, where text_or_null writes null.
        void text(std::string_view key, std::string_view value)
        {
            start(key);
            put_string(value);
        }
        // An empty text is a value the catalogue does not hold: null.
        void text_or_null(std::string_view key, std::string_view value)
        {
            if (value.empty())
                null(key);
            else
                text(key, value);
        }
        // No value gives null, while a zero is written as 0.
        void number(std::string_view key, std::optional<std::uint64_t> value)
        {
            if (!value) {
                null(key);
                return;
            }
            start(key);
            m_out += std::to_string(*value);
        }
        void null(std::string_view key)
        {
            start(key);
            m_out += "null";
        }

    private:
        // An empty key stands for an array element or the outermost value, which have no name.
        // Opening an object, writing text "a" as "x", then opening and closing an array "b" gives
        // {"a":"x","b":[] with the comma placed by the second call.
        void start(std::string_view key)
        {
            if (!m_first)
                m_out += ',';
            m_first = false;
            if (!key.empty()) {
                put_string(key);
                m_out += ':';
            }
        }
        // Keys and values both pass through here, so both are valid UTF-8 and escaped. Bytes from
        // 0x80 up are copied as they are.
        void put_string(std::string_view value)
        {
            constexpr char hex[] = "0123456789abcdef";
            m_out += '"';
            // The view below may point into this string, so it has to live until the last append.
            std::string repaired;
            std::string_view const valid = valid_utf8(value, repaired);
            // Runs of bytes that need no escape are copied whole (goal: each format within
            // 1.5x the sqlite3 shell's CSV, bench/boxindex_export_bench.sh).
            std::size_t run = 0;
            // run marks the first byte not yet copied. For a"b the quote at 1 copies the a, sets
            // run to 2 and writes its escape; the b is copied after the loop.
            for (std::size_t at = 0; at < valid.size(); ++at) {
                auto const code = static_cast<unsigned char>(valid[at]);
                if (code >= 0x20 && code != '"' && code != '\\')
                    continue;
                m_out.append(valid.substr(run, at - run));
                run = at + 1;
                switch (code) {
                case '"':
                    m_out += "\\\"";
                    break;
                case '\\':
                    m_out += "\\\\";
                    break;
                case '\n':
                    m_out += "\\n";
                    break;
                case '\r':
                    m_out += "\\r";
                    break;
                case '\t':
                    m_out += "\\t";
                    break;
                default:
                    m_out += "\\u00";
                    m_out += hex[code >> 4];
                    m_out += hex[code & 0xF];
                }
            }
            // When the last byte was escaped, run equals the size and this appends nothing.
            m_out.append(valid.substr(run));
            m_out += '"';
        }

        // A reference to the caller's string, which must outlive the writer.
        std::string& m_out;
        bool m_first { true };
    };

    // Empty checksums become null, but an empty label or serial stays an empty string.
    void put_volume_fields(JsonWriter& json, VolumeView const& volume)
    {
        json.text("name", volume.image_name);
        json.text("image_path", volume.image_path);
        json.text("label", volume.label);
        json.text("serial", volume.serial);
        json.text("file_system", volume.file_system);
        json.number("size", volume.image_size);
        json.text_or_null("crc32", volume.crc32);
        json.text_or_null("md5", volume.md5);
        json.text_or_null("sha1", volume.sha1);
        json.text("charset", volume.charset);
        json.text("added_at", volume.added_at);
    }

    // Takes a key for the single description of a file and none for an element of the array.
    void put_description(JsonWriter& json, DescriptionView const& description, std::string_view key = {})
    {
        json.open('{', key);
        json.text("text", description.text);
        json.open('{', "source");
        json.text("kind", description.source_kind);
        json.text("name", description.source_name);
        json.close('}');
        json.close('}');
    }

    void put_file_fields(JsonWriter& json, FileView const& file)
    {
        json.text("path", file.path);
        json.text("name_field", file.name_field);
        json.text("long_name", file.long_name);
        json.number("size", file.size);
        json.text("date", file.date);
        json.text("time", file.time);
        json.text("attributes", file.attributes);
        json.text_or_null("crc32", file.crc32);
        json.text_or_null("md5", file.md5);
        json.text_or_null("sha1", file.sha1);
        json.text_or_null("archive_format", file.archive_format);
        // The first description is written twice, here on its own and again in the array, so a
        // reader who wants just one need not open the array. Without any, this is null and the
        // array is empty.
        if (file.descriptions.empty())
            json.null("description");
        else
            put_description(json, file.descriptions.front(), "description");
        json.open('[', "descriptions");
        for (auto const& description : file.descriptions)
            put_description(json, description);
        json.close(']');
        json.open('[', "members");
        for (auto const& member : file.members) {
            json.open('{');
            json.text("path", member.path);
            json.number("size", member.size);
            json.text("date", member.date);
            json.text_or_null("stored_crc", member.stored_crc);
            json.text_or_null("crc32", member.crc32);
            json.text_or_null("md5", member.md5);
            json.text_or_null("sha1", member.sha1);
            json.close('}');
        }
        json.close(']');
    }
}

// A catalogue without volumes gives an empty array in the document form and an empty string in the
// lines form.
std::string export_json(CatalogueView const& catalogue, JsonForm form)
{
    std::string out;
    if (form == JsonForm::lines) {
        // A volume without files leaves no trace in this form, as its fields are written only
        // beside a file.
        for (auto const& volume : catalogue.volumes) {
            for (auto const& file : volume.files) {
                // A new writer for each line starts with its flag set, so no comma comes between
                // the lines.
                JsonWriter json(out);
                json.open('{');
                json.open('{', "volume");
                put_volume_fields(json, volume);
                json.close('}');
                put_file_fields(json, file);
                json.close('}');
                // Line breaks inside strings are escaped, so this one ends the object and a reader
                // can split at it.
                out += '\n';
            }
        }
        return out;
    }
    JsonWriter json(out);
    json.open('{');
    json.text("catalogue", catalogue.name);
    json.open('[', "volumes");
    for (auto const& volume : catalogue.volumes) {
        json.open('{');
        put_volume_fields(json, volume);
        json.open('[', "files");
        for (auto const& file : volume.files) {
            json.open('{');
            put_file_fields(json, file);
            json.close('}');
        }
        json.close(']');
        json.close('}');
    }
    json.close(']');
    json.close('}');
    out += '\n';
    return out;
}

}
