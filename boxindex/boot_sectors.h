#pragma once
// The few fields of a volume's first sectors that the catalogue keeps and the image
// library does not give: a FAT boot sector's serial number and label, and where its
// directory entries lie (so that a name's bytes and its stored time are read as they
// are); an exFAT boot sector's serial number; an ISO 9660 volume's identifier.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace boxindex {

struct FatBootSector {
    std::uint32_t bytes_per_sector { 0 };
    // The first sector after the FATs: FAT12 and FAT16 keep the root directory there,
    // FAT32 its first cluster. Entry addresses count from it.
    std::uint64_t first_directory_sector { 0 };
    std::optional<std::uint32_t> serial;
    std::optional<std::string> label; // the 11 bytes as stored, where the sector has them
};

// The fields of a FAT boot sector (512 bytes or more); nothing when its geometry is
// impossible.
std::optional<FatBootSector> read_fat_boot_sector(std::string_view sector, bool fat32);

// The image offset of the directory entry at the image library's address of a FAT file:
// the entries are numbered from 3, a sector's worth at a time from the first directory
// sector.
std::uint64_t fat_entry_offset(FatBootSector const& boot, std::uint64_t address);

std::optional<std::uint32_t> read_exfat_serial(std::string_view sector);

// The volume identifier of the primary volume descriptor (sector 16 of 2048 bytes).
std::optional<std::string> read_iso_volume_identifier(std::string_view descriptor);

// The 32 bytes of a FAT short-name directory entry.
struct FatEntry {
    std::string stored_name; // the 11 bytes as stored (a volume label's text)
    std::string name_bytes;  // 8 bytes, a period, 3 bytes, case bits applied
    std::uint8_t attributes { 0 };
    std::uint16_t date { 0 };
    std::uint16_t time { 0 };
    std::uint32_t size { 0 };

    bool is_volume_label() const { return (attributes & 0x0f) != 0x0f && (attributes & 0x08) != 0; }
};
FatEntry read_fat_entry(std::string_view entry);

// "YYYY-MM-DD" and "HH:MM:SS" of a DOS date and time as stored; empty when date is 0.
void dos_stamp_text(std::uint16_t date, std::uint16_t time, std::string& date_text, std::string& time_text);

}
