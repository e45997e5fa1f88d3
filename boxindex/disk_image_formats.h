#pragma once
// Diskette images kept in the formats of imaging programs (ImageDisk IMD, TeleDisk TD0,
// CopyQM, the CPC DSK forms, ApriDisk, QRST, LDBS) rather than as raw sectors: read
// through libdsk and turned in memory into the raw sectors, in the order of a raw image
// (cylinder, then head, then sector), which the image reading takes. The only file that
// sees libdsk.
#include <optional>
#include <string>
#include <string_view>

namespace boxindex {

// The format an image's first bytes mark (its name as the catalogue gives it), or
// nothing for a raw image or anything else. Sixteen bytes or more are enough.
std::optional<std::string_view> sector_image_format(std::string_view first_bytes);

struct RawSectors {
    bool read { false };
    std::string sectors; // the raw image
    std::string cause;   // why not, when not read
};

// Reads an image of the given format (from sector_image_format) without changing it.
// The geometry comes from the DOS boot sector; an image whose geometry is not
// understood, or with a sector that cannot be read, is not read.
RawSectors read_sector_image(std::string const& path, std::string_view format);

}
