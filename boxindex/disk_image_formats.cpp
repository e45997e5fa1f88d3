/*
 * Recognises diskette images by their opening bytes and unpacks them through libdsk into one flat
 * run of sectors. One table serves both steps: the first lookup turns magic bytes into a format
 * name, and the read turns that name back into a libdsk driver, opens the image, asks for its
 * geometry and copies the sectors in turn. A refusal comes back as a result whose read stays
 * false, with the cause in words.
 */
#include "boxindex/disk_image_formats.h"

#include <libdsk.h>

#include <array>
#include <vector>

namespace boxindex {

namespace {

    struct Format {
        // An entry with a NUL in it needs the sv suffix: a plain literal would end the view before
        // the NUL, and "TD" alone would then match.
        std::string_view magic;
        std::string_view name;   // as the catalogue gives it
        char const* driver;      // libdsk's
    };

    using namespace std::string_view_literals;

    // TeleDisk marks "TD" for plain images and "td" for its own compression, then the
    // volume's number in a set, 0 for the first.
    constexpr std::array<Format, 9> formats { {
        { "IMD ", "IMD", "imd" },
        { "TD\0"sv, "TeleDisk", "tele" },
        { "td\0"sv, "TeleDisk", "tele" },
        { "CQ\x14", "CopyQM", "copyqm" },
        { "MV - CPC", "CPC DSK", "dsk" },
        { "EXTENDED CPC DSK", "CPC EDSK", "edsk" },
        { "ACT Apricot disk image\x1a\x04", "ApriDisk", "apridisk" },
        { "QRST\0"sv, "QRST", "qrst" },
        { "LBS\x01", "LDBS", "ldbs" },
    } };

    // Each driver opened is closed, whatever happens in between.
    class DiskImage {
    public:
        DiskImage() = default;
        ~DiskImage()
        {
            if (m_driver != nullptr)
                dsk_close(&m_driver);
        }
        // A copy would hold the same driver, and both destructors would close it.
        DiskImage(DiskImage const&) = delete;
        DiskImage& operator=(DiskImage const&) = delete;
        dsk_err_t open(std::string const& path, char const* driver)
        {
            return dsk_open(&m_driver, path.c_str(), driver, nullptr);
        }
        DSK_PDRIVER get() const { return m_driver; }

    private:
        DSK_PDRIVER m_driver { nullptr };
    };

    RawSectors refused(std::string cause)
    {
        RawSectors raw;
        raw.cause = std::move(cause);
        return raw;
    }

    std::string libdsk_text(dsk_err_t error)
    {
        char const* text = dsk_strerror(error);
        return text != nullptr ? text : "libdsk error " + std::to_string(error);
    }

}

std::optional<std::string_view> sector_image_format(std::string_view first_bytes)
{
    // Input shorter than a magic does not start with it, so short or empty input gives nothing.
    for (Format const& format : formats) {
        if (first_bytes.starts_with(format.magic))
            return format.name;
    }
    return std::nullopt;
}

RawSectors read_sector_image(std::string const& path, std::string_view format_name)
{
    char const* driver = nullptr;
    // Two entries are named TeleDisk and the loop keeps the last match, so entries that share a
    // name must share a driver.
    for (Format const& format : formats) {
        if (format.name == format_name)
            driver = format.driver;
    }
    if (driver == nullptr)
        return refused("not an image format libdsk reads");
    DiskImage image;
    if (dsk_err_t error = image.open(path, driver))
        return refused("not a readable " + std::string(format_name) + " image: " + libdsk_text(error));
    DSK_GEOMETRY geometry {};
    if (dsk_err_t error = dsk_getgeom(image.get(), &geometry))
        return refused("the geometry of the " + std::string(format_name) + " image is not understood: " + libdsk_text(error));
    // The first factor is widened so that the product is worked out in 64 bits. 80 cylinders, 2
    // heads and 18 sectors make 2880 sectors; at 512 bytes each that is 1,474,560 bytes, under the
    // 64 MiB limit below.
    std::uint64_t sectors = std::uint64_t { geometry.dg_cylinders } * geometry.dg_heads * geometry.dg_sectors;
    // A diskette's geometry, as DOS boot sectors give it: nothing past a few megabytes.
    if (sectors == 0 || geometry.dg_secsize == 0 || geometry.dg_secsize > 8192 || sectors * geometry.dg_secsize > (64u << 20))
        return refused("the geometry of the " + std::string(format_name) + " image is not understood");
    RawSectors raw;
    // Sized once, after the limits are checked, so that each sector has its fixed place: sector 3
    // of 512 bytes starts at byte 1536.
    raw.sectors.resize(static_cast<std::size_t>(sectors * geometry.dg_secsize));
    for (std::uint64_t at = 0; at < sectors; ++at) {
        void* buffer = raw.sectors.data() + at * geometry.dg_secsize;
        if (dsk_err_t error = dsk_lread(image.get(), &geometry, buffer, static_cast<dsk_lsect_t>(at)))
            return refused("sector " + std::to_string(at) + " of the " + std::string(format_name)
                + " image cannot be read: " + libdsk_text(error));
    }
    // Set only after the last sector, so a true value means that sectors is complete.
    raw.read = true;
    return raw;
}

}
