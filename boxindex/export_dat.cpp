#include "boxindex/export_dat.h"

#include "boxindex/export_text.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>

namespace boxindex {

namespace {
    // XML 1.0 allows no control character but tab, line feed and carriage return, not
    // even as a reference: any other becomes U+FFFD. Those three are written as
    // references, which a reader keeps in an attribute, where it would otherwise turn
    // them into spaces.
    void put_escaped(std::string& xml, std::string_view text)
    {
        std::string repaired;
        for (char const byte : valid_utf8(text, repaired)) {
            switch (byte) {
            case '&':
                xml += "&amp;";
                break;
            case '<':
                xml += "&lt;";
                break;
            case '>':
                xml += "&gt;";
                break;
            case '"':
                xml += "&quot;";
                break;
            case '\'':
                xml += "&apos;";
                break;
            case '\t':
                xml += "&#9;";
                break;
            case '\n':
                xml += "&#10;";
                break;
            case '\r':
                xml += "&#13;";
                break;
            default:
                if (static_cast<unsigned char>(byte) < 0x20)
                    xml += "\xEF\xBF\xBD";
                else
                    xml += byte;
            }
        }
    }

    void put_element(std::string& xml, std::string_view indent, std::string_view name, std::string_view text)
    {
        xml += indent;
        xml += '<';
        xml += name;
        xml += '>';
        put_escaped(xml, text);
        xml += "</";
        xml += name;
        xml += ">\n";
    }

    void put_attribute(std::string& xml, std::string_view name, std::string_view value)
    {
        xml += ' ';
        xml += name;
        xml += "=\"";
        put_escaped(xml, value);
        xml += '"';
    }

    void put_rom(std::string& xml, std::string_view name, std::uint64_t size, std::string_view crc32,
        std::string_view md5, std::string_view sha1)
    {
        xml += "\t\t<rom";
        put_attribute(xml, "name", name);
        put_attribute(xml, "size", std::to_string(size));
        if (!crc32.empty())
            put_attribute(xml, "crc", crc32);
        if (!md5.empty())
            put_attribute(xml, "md5", md5);
        if (!sha1.empty())
            put_attribute(xml, "sha1", sha1);
        xml += "/>\n";
    }

    // The image file's name as the catalogue holds its path, without the folders.
    std::string_view file_name_of(std::string_view path)
    {
        std::size_t const slash = path.rfind('/');
        return slash == std::string_view::npos ? path : path.substr(slash + 1);
    }

    // DAT tools take a game's name for its set, so two volumes of one name would make one
    // set of both: a later one is told apart as "NAME (2)", "NAME (3)", ...
    std::string unique_name(std::string const& name, std::unordered_set<std::string>& used)
    {
        std::string unique = name;
        for (int number = 2; used.contains(unique); ++number)
            unique = name + " (" + std::to_string(number) + ")";
        used.insert(unique);
        return unique;
    }
}

std::string export_dat(CatalogueView const& catalogue)
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<!DOCTYPE datafile PUBLIC \"-//Logiqx//DTD ROM Management Datafile//EN\" "
                      "\"http://www.logiqx.com/Dats/datafile.dtd\">\n"
                      "<datafile>\n"
                      "\t<header>\n";
    put_element(xml, "\t\t", "name", catalogue.name);
    put_element(xml, "\t\t", "description", catalogue.name);
    put_element(xml, "\t\t", "author", "boxindex");
    xml += "\t</header>\n";
    std::unordered_set<std::string> game_names;
    for (auto const& volume : catalogue.volumes) {
        xml += "\t<game";
        put_attribute(xml, "name", unique_name(volume.image_name, game_names));
        xml += ">\n";
        put_element(xml, "\t\t", "description", shown_volume_name(volume));
        // A published DAT of diskettes checks the image file itself; a folder has no
        // image file, so each of its files stands in its place.
        if (volume.file_system == "folder") {
            for (auto const& file : volume.files)
                put_rom(xml, file.path, file.size, file.crc32, file.md5, file.sha1);
        } else {
            put_rom(xml, file_name_of(volume.image_path), volume.image_size.value_or(0), volume.crc32, volume.md5,
                volume.sha1);
        }
        xml += "\t</game>\n";
    }
    xml += "</datafile>\n";
    return xml;
}

}
