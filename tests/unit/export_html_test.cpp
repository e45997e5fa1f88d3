/*
 * Renders a catalogue to one HTML page and checks the result by exact byte search, so a change in
 * attribute order, spacing or entity spelling fails here. Most tests render the shared sample
 * catalogue afresh and look for whole fragments of markup; the last builds its own large volume
 * and counts tags instead. No state passes between the tests.
 */
#include "boxindex/export_html.h"
#include "tests/support/sample_catalogue.h"

#include <gtest/gtest.h>
#include <string>

namespace {

bool holds(std::string const& page, std::string_view text) { return page.find(text) != std::string::npos; }

}

TEST(ExportHtml, TextIsEscapedSoMarkupShowsAsText)
{
    std::string const page = boxindex::export_html(suite_test::sample_catalogue());
    EXPECT_FALSE(holds(page, "<script>alert"));
    // The absence of the raw tag would also hold if the description were dropped, so the escaped
    // form has to be found as well.
    EXPECT_TRUE(holds(page, "<span class=\"text\">&lt;script&gt;alert(1)&lt;/script&gt;</span>"));
    EXPECT_EQ(boxindex::html_escaped("a&b<c>d\"e'f"), "a&amp;b&lt;c&gt;d&quot;e&#39;f");
    // The length is given because the text starts with a NUL, at which a plain literal would end.
    // NUL and the stray byte 0x82 each become U+FFFD, written EF BF BD.
    EXPECT_EQ(boxindex::html_escaped(std::string_view("\0\x82", 2)), "\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(ExportHtml, EveryPlaceOfTheTemplateIsFilled)
{
    std::string const page = boxindex::export_html(suite_test::sample_catalogue());
    EXPECT_TRUE(page.starts_with("<!DOCTYPE html>"));
    EXPECT_FALSE(holds(page, "{{"));
    EXPECT_TRUE(holds(page, "<title>box</title>"));
    // The totals are sums over the volumes: 2 + 1 files, and 6,596 + 99 = 6,695 bytes.
    EXPECT_TRUE(holds(page, "<p class=\"totals\">2 volumes, 3 files, 6,695 bytes</p>"));
    EXPECT_TRUE(holds(page, "<h2>SHAREWARE 7</h2>"));
    EXPECT_TRUE(holds(page,
        "<p class=\"facts\">images/SW7.img \xC2\xB7 FAT12 \xC2\xB7 1A2B-3C4D \xC2\xB7 2 files, 6,596 "
        "bytes</p>"));
    EXPECT_TRUE(holds(page, "<h2>SW8</h2>")); // no label: the image's name
    EXPECT_TRUE(holds(page, "<p class=\"facts\">SW8 \xC2\xB7 folder \xC2\xB7 1 file, 99 bytes</p>"));
}

TEST(ExportHtml, ARowAFileWithItsMembersFoldedAndLineArtInMonospace)
{
    std::string const page = boxindex::export_html(suite_test::sample_catalogue());
    // The row is matched whole, up to its line break. The data attributes carry the ungrouped size
    // and the full date with time, while the cells show 1,234 and the day alone. The description
    // holds box drawing characters, hence the pre element.
    EXPECT_TRUE(holds(page,
        "<tr class=\"file\" data-size=\"1234\" data-date=\"1992-05-23 12:30:00\"><td class=\"name\">"
        "<span class=\"path\">UTILS/DISKCAT.ZIP</span><details><summary>2 members</summary><ul>"
        "<li>DISKCAT.EXE <span class=\"num\">2,000</span></li><li>FILE_ID.DIZ <span "
        "class=\"num\">40</span></li>"
        "</ul></details></td><td class=\"num\" data-label=\"Size\">1,234</td>"
        "<td class=\"date\" data-label=\"Date\">1992-05-23</td><td class=\"desc\" data-label=\"Description\">"
        "<pre class=\"art\">Tom&#39;s &quot;best&quot;, &lt;b&gt;&amp;\n\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97 "
        "caf\xC3\xA9</pre>"
        "</td><td class=\"source\" data-label=\"From\">PCBFILES.LST</td></tr>\n"));
    // A file without a description has empty cells for it.
    EXPECT_TRUE(holds(page,
        "<td class=\"desc\" data-label=\"Description\"></td><td class=\"source\" data-label=\"From\"></td>"));
}

TEST(ExportHtml, ThePageLoadsNothingFromOutside)
{
    std::string const page = boxindex::export_html(suite_test::sample_catalogue());
    // The search covers catalogue text as well as markup, so a sample description containing one
    // of these strings would fail too. Links within the page, such as those starting with #, are
    // not matched.
    for (std::string_view outside :
        { "src=", "http:", "https:", "url(", "@import", "href=\"/", "href=\"h" }) {
        SCOPED_TRACE(std::string(outside));
        EXPECT_FALSE(holds(page, outside));
    }
}

TEST(ExportHtml, AVolumeOfManyFilesComesInParts)
{
    // Parts of 200 rows, each laid out only when it comes near: a CD-ROM of 10,000 files
    // would otherwise be laid out whole before the page shows.
    boxindex::CatalogueView catalogue;
    catalogue.volumes.push_back({});
    catalogue.volumes[0].files.resize(450);
    std::string const page = boxindex::export_html(catalogue);
    auto count = [&](std::string_view text) {
        std::size_t found = 0;
        // Stepping on by the length of the match counts matches that do not overlap; an empty text
        // would never end the loop.
        for (std::size_t at = 0; (at = page.find(text, at)) != std::string::npos; at += text.size())
            ++found;
        return found;
    };
    // 450 rows make parts of 200, 200 and 50. The tag is left open in the search so that further
    // attributes may follow the class.
    EXPECT_EQ(count("<div class=\"rows\""), 3u);
    EXPECT_EQ(count("<thead>"), 1u);
    EXPECT_EQ(count("<tr class=\"file\""), 450u);
    EXPECT_EQ(count("<tbody>"), 3u);
    EXPECT_EQ(count("<colgroup>"), 3u); // the same column widths in every part
}
