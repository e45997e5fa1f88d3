/*
 * These functions decode fixed little-endian fields from raw FAT, exFAT and ISO 9660 sectors held
 * in memory. The sector readers test the length first and return nothing when the data cannot be
 * used. The geometry found by read_fat_boot_sector feeds fat_entry_offset, which says where a
 * directory entry lies. The entry's bytes go to read_fat_entry, and its packed date and time go to
 * dos_stamp_text.
 */
#include "boxindex/boot_sectors.h"

#include <algorithm>

namespace boxindex {

namespace {

    // The cast keeps bytes from 0x80 up from turning negative where char is signed. The position
    // is not tested, so callers check the length first.
    std::uint8_t byte_at(std::string_view bytes, std::size_t at) { return static_cast<std::uint8_t>(bytes[at]); }
    std::uint16_t little16(std::string_view bytes, std::size_t at)
    {
        return static_cast<std::uint16_t>(byte_at(bytes, at) | byte_at(bytes, at + 1) << 8);
    }
    std::uint32_t little32(std::string_view bytes, std::size_t at)
    {
        // Both halves are widened before the shift, since a 16-bit value promotes to int and
        // moving its top bit up by 16 would overflow.
        return static_cast<std::uint32_t>(little16(bytes, at)) | static_cast<std::uint32_t>(little16(bytes, at + 2)) << 16;
    }

    // The extended boot signature: 0x29 with a serial number and a label, 0x28 with the
    // serial number alone.
    constexpr std::uint8_t serial_and_label = 0x29;
    constexpr std::uint8_t serial_only = 0x28;

    // The NT case bits of a short name: its base or its extension was lower case.
    constexpr std::uint8_t lower_case_base = 0x08;
    constexpr std::uint8_t lower_case_extension = 0x10;

    char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

    std::string two_digits(unsigned value)
    {
        return { static_cast<char>('0' + value / 10 % 10), static_cast<char>('0' + value % 10) };
    }

}

std::optional<FatBootSector> read_fat_boot_sector(std::string_view sector, bool fat32)
{
    if (sector.size() < 512)
        return std::nullopt;
    FatBootSector boot;
    boot.bytes_per_sector = little16(sector, 11);
    std::uint32_t reserved = little16(sector, 14);
    std::uint32_t fats = byte_at(sector, 16);
    std::uint32_t sectors_per_fat = fat32 ? little32(sector, 36) : little16(sector, 22);
    // A directory entry takes 32 bytes, so a sector must hold a whole number of them. This also
    // keeps fat_entry_offset from dividing by zero.
    if (boot.bytes_per_sector < 32 || boot.bytes_per_sector % 32 != 0)
        return std::nullopt;
    // With 1 reserved sector and 2 FATs of 9 sectors each, the result is sector 19.
    boot.first_directory_sector = reserved + static_cast<std::uint64_t>(fats) * sectors_per_fat;
    std::size_t signature_at = fat32 ? 66 : 38;
    std::uint8_t signature = byte_at(sector, signature_at);
    if (signature == serial_and_label || signature == serial_only)
        boot.serial = little32(sector, signature_at + 1);
    if (signature == serial_and_label)
        boot.label = std::string(sector.substr(signature_at + 5, 11));
    return boot;
}

std::uint64_t fat_entry_offset(FatBootSector const& boot, std::uint64_t address)
{
    std::uint64_t per_sector = boot.bytes_per_sector / 32;
    // The address must be 3 or more, or the unsigned subtraction wraps. With 512-byte sectors and
    // first directory sector 19, address 20 gives index 17: one sector on, second entry, offset 20
    // * 512 + 32 = 10272.
    std::uint64_t index = address - 3;
    return (boot.first_directory_sector + index / per_sector) * boot.bytes_per_sector + index % per_sector * 32;
}

std::optional<std::uint32_t> read_exfat_serial(std::string_view sector)
{
    if (sector.size() < 104)
        return std::nullopt;
    return little32(sector, 100);
}

std::optional<std::string> read_iso_volume_identifier(std::string_view descriptor)
{
    if (descriptor.size() < 72 || byte_at(descriptor, 0) != 1 || descriptor.substr(1, 5) != "CD001")
        return std::nullopt;
    return std::string(descriptor.substr(40, 32));
}

// The entry must hold at least 32 bytes, as the size is read from bytes 28 to 31. The stored name
// is copied before the 0x05 replacement and the case bits, so it keeps the raw bytes.
FatEntry read_fat_entry(std::string_view entry)
{
    FatEntry read;
    read.stored_name = std::string(entry.substr(0, 11));
    std::string base(entry.substr(0, 8));
    std::string extension(entry.substr(8, 3));
    read.attributes = byte_at(entry, 11);
    std::uint8_t case_bits = byte_at(entry, 12);
    // 0x05 stands for a first byte 0xE5, which would mark a deleted entry.
    if (base[0] == '\x05')
        base[0] = '\xe5';
    if (case_bits & lower_case_base)
        std::transform(base.begin(), base.end(), base.begin(), lower);
    if (case_bits & lower_case_extension)
        std::transform(extension.begin(), extension.end(), extension.begin(), lower);
    read.name_bytes = base + "." + extension;
    read.time = little16(entry, 22);
    read.date = little16(entry, 24);
    read.size = little32(entry, 28);
    return read;
}

void dos_stamp_text(std::uint16_t date, std::uint16_t time, std::string& date_text, std::string& time_text)
{
    date_text.clear();
    time_text.clear();
    if (date == 0)
        return;
    // Date 0x1C6F gives 1994-03-15. Seconds are stored halved, so time 0x6DAF gives 13:45:30.
    // Field values are not checked, and a month of 0 prints as 00.
    date_text = std::to_string(1980 + (date >> 9)) + "-" + two_digits((date >> 5) & 0x0f) + "-" + two_digits(date & 0x1f);
    time_text = two_digits(time >> 11) + ":" + two_digits((time >> 5) & 0x3f) + ":" + two_digits((time & 0x1f) * 2);
}

}
