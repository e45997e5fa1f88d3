/*
 * Checks the export of a catalogue as an XML DAT file. The sample catalogue fixes the whole text
 * for an image and a folder; small catalogues, with nothing but image names set, then try the
 * escaping and the naming of games. Those names serve twice, since a volume without a label has
 * its image name as description too.
 */
#include "boxindex/export_dat.h"
#include "tests/support/sample_catalogue.h"

#include <gtest/gtest.h>
#include <string>

// An image is one rom, as published DATs of diskettes give it; a folder has no image
// file, so each of its files is a rom.
TEST(ExportDat, AnImageIsItsOwnRomAndAFolderARomAFile)
{
    // The game takes the volume's name and the description its label, or the name again where
    // there is none. A missing checksum drops its attribute, as with GAMES.TXT, instead of leaving
    // it empty.
    std::string const expected = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<!DOCTYPE datafile PUBLIC \"-//Logiqx//DTD ROM Management Datafile//EN\" "
                                 "\"http://www.logiqx.com/Dats/datafile.dtd\">\n"
                                 "<datafile>\n"
                                 "\t<header>\n"
                                 "\t\t<name>box</name>\n"
                                 "\t\t<description>box</description>\n"
                                 "\t\t<author>boxindex</author>\n"
                                 "\t</header>\n"
                                 "\t<game name=\"SW7\">\n"
                                 "\t\t<description>SHAREWARE 7</description>\n"
                                 "\t\t<rom name=\"SW7.img\" size=\"1474560\" crc=\"0badf00d\" "
                                 "md5=\"0123456789abcdef0123456789abcdef\" "
                                 "sha1=\"0123456789abcdef0123456789abcdef01234567\"/>\n"
                                 "\t</game>\n"
                                 "\t<game name=\"SW8\">\n"
                                 "\t\t<description>SW8</description>\n"
                                 "\t\t<rom name=\"GAMES.TXT\" size=\"99\"/>\n"
                                 "\t</game>\n"
                                 "</datafile>\n";
    EXPECT_EQ(boxindex::export_dat(suite_test::sample_catalogue()), expected);
}

TEST(ExportDat, TextIsEscapedForXml)
{
    struct Row {
        std::string_view name;
        std::string_view written;
    };
    Row const rows[] = {
        { "A&B <C> \"D\" 'E'", "A&amp;B &lt;C&gt; &quot;D&quot; &apos;E&apos;" },
        { "a\tb\nc\rd", "a&#9;b&#10;c&#13;d" }, // kept through attribute normalisation
        { "\x01\x1f", "\xEF\xBF\xBD\xEF\xBF\xBD" }, // XML 1.0 has no place for them
        { "\x82", "\xEF\xBF\xBD" },
        { "\xE2\x95\x94", "\xE2\x95\x94" },
    };
    for (auto const& row : rows) {
        SCOPED_TRACE(std::string(row.name));
        boxindex::CatalogueView catalogue;
        catalogue.volumes.push_back({});
        catalogue.volumes[0].image_name = std::string(row.name);
        std::string const dat = boxindex::export_dat(catalogue);
        // The search spans the attribute and the element, so both must be escaped alike.
        EXPECT_NE(dat.find("<game name=\"" + std::string(row.written) + "\">\n\t\t<description>"
                      + std::string(row.written) + "</description>"),
            std::string::npos);
    }
}

TEST(ExportDat, GameNamesStayUniqueWhenImagesShareAName)
{
    // DAT tools take a game's name for its set: two volumes of one name would be one set.
    boxindex::CatalogueView catalogue;
    // The first DISK1 keeps its name and the second becomes DISK1 (2). That takes the third
    // volume's own name, which becomes DISK1 (2) (2). For the fourth, 2 is in use, so it gets
    // DISK1 (3).
    for (char const* name : { "DISK1", "DISK1", "DISK1 (2)", "DISK1" }) {
        catalogue.volumes.push_back({});
        catalogue.volumes.back().image_name = name;
    }
    std::string const dat = boxindex::export_dat(catalogue);
    std::string names;
    // 12 is the length of the text searched for, so the name runs from at + 12 to the next quote.
    // ++at steps off the match, or find would give the same one again.
    for (std::size_t at = 0; (at = dat.find("<game name=\"", at)) != std::string::npos; ++at)
        names += dat.substr(at + 12, dat.find('"', at + 12) - at - 12) + "|";
    EXPECT_EQ(names, "DISK1|DISK1 (2)|DISK1 (2) (2)|DISK1 (3)|");
}
