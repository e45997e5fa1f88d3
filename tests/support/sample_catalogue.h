#pragma once
// A small catalogue for the export tests: two volumes, one with a described archive and
// its members, one without label or checksums; the description holds what each format
// must escape (a quote, a comma, a line break, <, &) and CP437 box drawing.
#include "boxindex/catalogue_view.h"

namespace suite_test {

// "Tom's \"best\", <b>", a line break, then box drawing and an accent: the text every
// export must give back exactly.
inline constexpr char tricky_description[]
    = "Tom's \"best\", <b>&\n\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97 caf\xC3\xA9";

inline boxindex::CatalogueView sample_catalogue()
{
    boxindex::CatalogueView catalogue;
    catalogue.name = "box";
    boxindex::VolumeView first;
    first.image_name = "SW7";
    first.image_path = "images/SW7.img";
    first.label = "SHAREWARE 7";
    first.serial = "1A2B-3C4D";
    first.file_system = "FAT12";
    first.image_size = 1474560;
    first.crc32 = "0badf00d";
    first.md5 = "0123456789abcdef0123456789abcdef";
    first.sha1 = "0123456789abcdef0123456789abcdef01234567";
    first.charset = "cp437";
    first.added_at = "2026-12-25 20:00:00";

    boxindex::FileView archive;
    archive.path = "UTILS/DISKCAT.ZIP";
    archive.name_field = "DISKCAT .ZIP";
    archive.size = 1234;
    archive.date = "1992-05-23";
    archive.time = "12:30:00";
    archive.attributes = "A";
    archive.crc32 = "deadbeef";
    archive.md5 = "ffffffffffffffffffffffffffffffff";
    archive.sha1 = "ffffffffffffffffffffffffffffffffffffffff";
    archive.archive_format = "zip";
    archive.members.push_back({ "DISKCAT.EXE", 2000, "1992-05-20 10:00:00", "12345678", "12345678", "", "" });
    archive.members.push_back({ "FILE_ID.DIZ", 40, "", "", "", "", "" });
    archive.descriptions.push_back({ tricky_description, "list", "PCBFILES.LST" });
    archive.descriptions.push_back({ "From the archive", "archive", "FILE_ID.DIZ" });
    first.files.push_back(archive);

    boxindex::FileView readme;
    readme.path = "README";
    readme.name_field = "README  .   ";
    readme.size = 5362;
    readme.date = "1992-05-23";
    readme.time = "08:00:00";
    first.files.push_back(readme);
    catalogue.volumes.push_back(first);

    boxindex::VolumeView second;
    second.image_name = "SW8";
    second.image_path = "SW8";
    second.file_system = "folder";
    second.charset = "cp437";
    second.added_at = "2026-12-25 20:01:00";
    boxindex::FileView game;
    game.path = "GAMES.TXT";
    game.name_field = "GAMES   .TXT";
    game.size = 99;
    game.date = "1993-01-02";
    game.time = "00:00:00";
    game.descriptions.push_back({ "<script>alert(1)</script>", "list", "PCBFILES.LST" });
    second.files.push_back(game);
    catalogue.volumes.push_back(second);
    return catalogue;
}

}
