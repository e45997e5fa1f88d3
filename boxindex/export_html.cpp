/*
 * Builds the web page by rendering the volumes, the title and the totals as separate pieces and
 * then setting them into the places of a page template. Each volume becomes a section of small
 * tables, and each file one table row with its members and its first description. The pieces are
 * appended to a single string that is passed down by reference. Text from the catalogue goes
 * through the escaping function on its way in, while numbers and fixed markup are appended
 * directly.
 */
#include "boxindex/export_html.h"

#include "boxindex/export_page_template.h"
#include "boxindex/export_text.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace boxindex {

namespace {
    // Only a count of exactly 1 takes the singular, so 0 gives "0 files".
    std::string counted(std::uint64_t count, std::string_view one, std::string_view many)
    {
        return grouped_number(count) + " " + std::string(count == 1 ? one : many);
    }

    // Adds up the files' own sizes, not the size of the image, which may also hold free space and
    // directories.
    std::uint64_t bytes_of(VolumeView const& volume)
    {
        std::uint64_t bytes = 0;
        for (auto const& file : volume.files)
            bytes += file.size;
        return bytes;
    }

    void put_member_list(std::string& html, FileView const& file)
    {
        if (file.members.empty())
            return;
        html += "<details><summary>";
        html += counted(file.members.size(), "member", "members");
        html += "</summary><ul>";
        for (auto const& member : file.members) {
            html += "<li>";
            put_escaped(html, member.path);
            // A member of unknown size gets no number, while a known size of 0 is shown.
            if (member.size) {
                html += " <span class=\"num\">";
                html += grouped_number(*member.size);
                html += "</span>";
            }
            html += "</li>";
        }
        html += "</ul></details>";
    }

    void put_description(std::string& html, FileView const& file)
    {
        if (file.descriptions.empty())
            return;
        // Only the first description is shown, the same one whose source name fills the row's last
        // cell.
        std::string const& text = file.descriptions.front().text;
        // Line art keeps its shape only in a monospace font and unwrapped.
        bool const art = holds_line_art(text);
        html += art ? "<pre class=\"art\">" : "<span class=\"text\">";
        put_escaped(html, text);
        html += art ? "</pre>" : "</span>";
    }

    void put_file_row(std::string& html, FileView const& file)
    {
        html += "<tr class=\"file\" data-size=\"";
        // The plain digits go into the attribute, where grouping marks would get in the way of
        // reading it as a number; the cell below shows the grouped form.
        html += std::to_string(file.size);
        html += "\" data-date=\"";
        // The time is only in this attribute, not in the visible cell, so files of one date can
        // still be told apart by time.
        put_escaped(html, file.date + " " + file.time);
        html += "\"><td class=\"name\"><span class=\"path\">";
        put_escaped(html, file.path);
        html += "</span>";
        put_member_list(html, file);
        html += "</td><td class=\"num\" data-label=\"Size\">";
        html += grouped_number(file.size);
        html += "</td><td class=\"date\" data-label=\"Date\">";
        put_escaped(html, file.date);
        html += "</td><td class=\"desc\" data-label=\"Description\">";
        put_description(html, file);
        html += "</td><td class=\"source\" data-label=\"From\">";
        if (!file.descriptions.empty())
            put_escaped(html, file.descriptions.front().source_name);
        html += "</td></tr>\n";
    }

    void put_volume(std::string& html, VolumeView const& volume)
    {
        html += "<section class=\"volume\">\n<h2>";
        put_escaped(html, shown_volume_name(volume));
        html += "</h2>\n<p class=\"facts\">";
        std::string facts = volume.image_path.empty() ? volume.image_name : volume.image_path;
        // Empty facts are left out together with their separator, a middle dot in UTF-8, so no two
        // dots stand side by side.
        for (std::string const* fact : { &volume.file_system, &volume.serial })
            if (!fact->empty())
                facts += " \xC2\xB7 " + *fact;
        // The facts are escaped once, as a whole; escaping them again would turn an "&amp;" into
        // visible text.
        put_escaped(html, facts);
        html += " \xC2\xB7 ";
        html += counted(volume.files.size(), "file", "files");
        html += ", ";
        html += counted(bytes_of(volume), "byte", "bytes");
        html += "</p>\n";
        // Parts of at most part_rows rows, each laid out by the browser only when it comes
        // near (goal: the page of 10,000 files under 1 s, also as one CD-ROM's volume).
        constexpr std::size_t part_rows = 200;
        std::size_t at = 0;
        // The body runs at least once, so a volume without files still gets its table head. With
        // 450 files the parts hold 200, 200 and 50 rows.
        do {
            std::size_t const rows = std::min(part_rows, volume.files.size() - at);
            // The height a part is taken to have until it is laid out: rows of about 2 em.
            html += "<div class=\"rows\" style=\"contain-intrinsic-size: auto ";
            // A part of 200 rows is given 2 * 200 + 3 = 403 em, and one of 50 rows 103 em.
            html += std::to_string(2 * rows + 3);
            html += "em\">\n<table>\n<colgroup><col class=\"name\"><col class=\"size\"><col "
                    "class=\"date\"><col>"
                    "<col class=\"source\"></colgroup>\n";
            // Only the first part carries the head, so the later tables continue it; each repeats
            // the colgroup because column settings do not pass from one table to the next.
            if (at == 0)
                html
                    += "<thead><tr>"
                       "<th data-key=\"name\" aria-sort=\"none\"><button type=\"button\">Name</button></th>"
                       "<th data-key=\"size\" aria-sort=\"none\" class=\"num\"><button "
                       "type=\"button\">Size</button></th>"
                       "<th data-key=\"date\" aria-sort=\"none\"><button type=\"button\">Date</button></th>"
                       "<th data-key=\"description\" aria-sort=\"none\"><button "
                       "type=\"button\">Description</button></th>"
                       "<th data-key=\"source\" aria-sort=\"none\"><button type=\"button\">From</button></th>"
                       "</tr></thead>\n";
            html += "<tbody>\n";
            // The end is fixed before the rows move at forward, and at then stands at the next
            // part's first file.
            for (std::size_t const end = at + rows; at < end; ++at)
                put_file_row(html, volume.files[at]);
            html += "</tbody>\n</table>\n</div>\n";
        } while (at < volume.files.size());
        html += "</section>\n";
    }

    std::string totals_of(CatalogueView const& catalogue)
    {
        std::uint64_t files = 0;
        std::uint64_t bytes = 0;
        for (auto const& volume : catalogue.volumes) {
            files += volume.files.size();
            bytes += bytes_of(volume);
        }
        return counted(catalogue.volumes.size(), "volume", "volumes") + ", " + counted(files, "file", "files")
            + ", " + counted(bytes, "byte", "bytes");
    }
}

std::string html_escaped(std::string_view text)
{
    std::string escaped;
    put_escaped(escaped, text);
    return escaped;
}

// Appends to what is already there. Both kinds of quote are replaced too, so the result fits an
// attribute value as well as an element's text. Bytes of multi-byte characters match none of the
// cases and pass through unchanged.
void put_escaped(std::string& escaped, std::string_view text)
{
    // Declared outside the loop because the view being walked may point into it.
    std::string repaired;
    for (char const byte : valid_utf8(text, repaired)) {
        switch (byte) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        case '\'':
            escaped += "&#39;";
            break;
        case '\0':
            escaped += "\xEF\xBF\xBD"; // a page cannot hold it
            break;
        default:
            escaped += byte;
        }
    }
}

std::string export_html(CatalogueView const& catalogue)
{
    std::string volumes;
    for (auto const& volume : catalogue.volumes)
        put_volume(volumes, volume);
    std::string const title = html_escaped(catalogue.name);
    std::string const totals = totals_of(catalogue);

    std::string html;
    // A first estimate that saves repeated growth; the string still grows if the pieces need more.
    html.reserve(export_page_template.size() + volumes.size() + 256);
    // The search moves through the template only, never through inserted text, so a volume named
    // "{{title}}" appears as written.
    std::string_view rest = export_page_template;
    while (true) {
        auto const open = rest.find("{{");
        // When no opening mark is left, close takes npos as well, so one test covers both a
        // template without further places and a mark that is never closed. The remaining text is
        // then copied, and this is the only way out of the loop.
        auto const close = open == std::string_view::npos ? open : rest.find("}}", open);
        if (close == std::string_view::npos) {
            html += rest;
            return html;
        }
        html += rest.substr(0, open);
        // In "<b>{{title}}</b>" open is 3 and close is 10, so the name is the 5 characters from 5
        // on. The search for the closing mark starts at the opening one, so close is at least open
        // + 2 and the length cannot fall below 0.
        std::string_view const place = rest.substr(open + 2, close - open - 2);
        if (place == "title")
            html += title;
        else if (place == "totals")
            html += totals;
        else if (place == "volumes")
            html += volumes;
        else
            html += rest.substr(open, close + 2 - open); // not a place of ours: kept as written
        // Steps over the closing mark as well, so each turn shortens the rest and the loop comes
        // to an end.
        rest.remove_prefix(close + 2);
    }
}

}
