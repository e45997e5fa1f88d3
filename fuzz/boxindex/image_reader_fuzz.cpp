// Image bytes of any kind given to the image reading: whatever the boot sector, the FATs
// and the directories hold, the reading ends with files or with a cause, and never reads
// outside the image. Half the inputs are taken as they are; the other half fill a small
// image behind a FAT12 boot sector that is sound, so that the directories and FATs the
// library walks are the fuzzer's own.
#include "boxindex/charsets.h"
#include "boxindex/image_reader.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// 64 sectors of 512 bytes: 1 reserved, 2 FATs of 1 sector, 16 root entries (1 sector),
// 1 sector a cluster, serial number and label present.
constexpr std::array<unsigned char, 62> boot_sector_start = {
    0xeb, 0x3c, 0x90, 'F', 'U', 'Z', 'Z', ' ', ' ', ' ', ' ', // jump, maker
    0x00, 0x02, 0x01, 0x01, 0x00, 0x02, 0x10, 0x00, 0x40, 0x00, 0xf8, 0x01, 0x00, // geometry
    0x01, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // sectors, heads, hidden
    0x00, 0x00, 0x29, 0x78, 0x56, 0x34, 0x12, 'F', 'U', 'Z', 'Z', ' ', ' ', ' ', ' ', ' ', ' ', ' ', // serial, label
    'F', 'A', 'T', '1', '2', ' ', ' ', ' ', // file system name
};
constexpr std::size_t image_size = 64 * 512;

}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    std::string bytes(reinterpret_cast<char const*>(data), size);
    if (size > 0 && (data[0] & 1) == 0) {
        std::string image(image_size, '\0');
        for (std::size_t at = 0; at < image.size() && size > 1; ++at)
            image[at] = static_cast<char>(data[1 + at % (size - 1)]);
        image.replace(0, boot_sector_start.size(), reinterpret_cast<char const*>(boot_sector_start.data()),
            boot_sector_start.size());
        image[510] = '\x55';
        image[511] = '\xaa';
        bytes = std::move(image);
    }
    boxindex::ImageData image;
    image.size = bytes.size();
    image.bytes = bytes;
    boxindex::Decoder decoder { boxindex::Charset::cp437 };
    boxindex::ImageContents contents;
    std::string cause;
    boxindex::ImageReader reader;
    (void)reader.read(image, decoder, contents, cause);
    return 0;
}
