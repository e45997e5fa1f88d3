// Writes one random case of the merger's differential run (bench/tagmerge_differential.sh)
// into a folder: idx.rnd, bbs.rnd and answer (the console input), and prints the run's
// plan on standard output, one line: TOOL OUTPUT FAULT, where OUTPUT is out.rnd,
// /dev/full or limit:BLOCKS (out.rnd with the file-size limit of the shell at BLOCKS
// 512-byte blocks) and FAULT is - or FILE@BYTE (a read of FILE that takes that byte
// fails, tests/tools/read_fault.cpp). The same seed gives the same case on every host:
// the generator is the standard's mt19937_64 and takes its numbers without the
// library's distributions.
//   merger_cases SEED FOLDER
#include "common/formats/records.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <vector>

namespace {

class Dice {
public:
    explicit Dice(std::uint64_t seed)
        : m_engine(seed)
    {
    }
    // A number from 0 to n - 1.
    std::uint64_t below(std::uint64_t n) { return n == 0 ? 0 : m_engine() % n; }
    bool chance(unsigned percent) { return below(100) < percent; }

private:
    std::mt19937_64 m_engine;
};

// A name of list text from a small stock, so that names repeat and, for tagmerg8, share
// their first 8 bytes: "AB012   .ZIP", quoted or (rarely) not.
std::string name_from(Dice& dice, std::uint64_t number, bool quoted)
{
    char text[32];
    static char const* const stems[] = { "AB", "ABC", "PKZ", "Z", "ZOO", "a", "" };
    std::snprintf(text, sizeof text, "%s%llu", stems[number % 7], static_cast<unsigned long long>(number / 7));
    std::string name = text;
    name.resize(std::min<std::size_t>(name.size(), 8), ' ');
    if (dice.chance(80))
        name.resize(8, ' ');
    name += dice.chance(50) ? ".ZIP" : ".EXE";
    return quoted ? "\"" + name + "\"" : name;
}

std::string quoted_text(Dice& dice, std::size_t longest)
{
    std::string text = "\"";
    std::size_t length = dice.below(longest + 1);
    for (std::size_t i = 0; i < length; ++i)
        text += static_cast<char>('a' + dice.below(26));
    return text + "\"";
}

std::uint64_t list_size(Dice& dice)
{
    std::uint64_t roll = dice.below(100);
    if (roll < 6)
        return 0;
    if (roll < 12)
        return 1 + dice.below(2);
    if (roll < 60)
        return 3 + dice.below(40);
    if (roll < 96)
        return 100 + dice.below(3000);
    static std::uint64_t const over[] = { 32767, 32768, 32769, 33000 };
    return over[dice.below(4)];
}

std::uint64_t index_size(Dice& dice)
{
    std::uint64_t roll = dice.below(100);
    if (roll < 5)
        return 0;
    if (roll < 50)
        return 1 + dice.below(30);
    if (roll < 97)
        return 100 + dice.below(9000);
    return 32767 + dice.below(2);
}

// The bytes after a hole of that many zero bytes.
void write(std::string const& path, std::string const& bytes, std::uint64_t hole = 0)
{
    std::ofstream file(path, std::ios::binary);
    file.seekp(static_cast<std::streamoff>(hole));
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: merger_cases SEED FOLDER\n";
        return 2;
    }
    Dice dice(std::strtoull(argv[1], nullptr, 10));
    std::string const folder = argv[2];
    bool const quoted = !dice.chance(5);

    // The list: names in order, with repeats, now and then out of order.
    std::uint64_t const list_records = list_size(dice);
    std::uint64_t const stock = std::max<std::uint64_t>(4, list_records * (1 + dice.below(3)));
    std::vector<std::string> names;
    for (std::uint64_t i = 0; i < list_records; ++i)
        names.push_back(name_from(dice, dice.below(stock), quoted));
    std::sort(names.begin(), names.end());
    unsigned const disorder = static_cast<unsigned>(dice.below(100));
    if (disorder < 15)
        std::shuffle(names.begin(), names.end(), std::mt19937_64(dice.below(1000)));
    else if (disorder < 30 && names.size() > 1)
        for (std::uint64_t swaps = 1 + dice.below(5); swaps > 0; --swaps)
            std::swap(names[dice.below(names.size())], names[dice.below(names.size())]);
    else if (disorder < 60)
        names.erase(std::unique(names.begin(), names.end()), names.end());
    std::string list;
    unsigned char image[common::INDXREC::size];
    for (std::size_t i = 0; i < names.size(); ++i) {
        common::BBSREC record;
        if (i == 0 && dice.chance(40)) {
            record.FILENAME.assign(common::category_record_name);
            record.DESC.assign(quoted_text(dice, 14));
        } else {
            record.FILENAME.assign(names[i]);
            record.DESC.assign(quoted_text(dice, dice.chance(10) ? 253 : 20));
        }
        record.encode(image);
        list.append(reinterpret_cast<char const*>(image), common::BBSREC::size);
    }
    if (dice.chance(10))
        list.append(1 + dice.below(common::BBSREC::size - 1), 'f');
    // Now and then a list too long to be read through before the merge, so that the
    // searches meet its read failures: records of zero bytes (names of length 0, which
    // sort first) before the names, written as a hole.
    std::uint64_t hole = 0;
    if (dice.chance(4))
        hole = (1'048'577 + dice.below(1000)) * common::BBSREC::size;

    // The index: names of the list and others, most without a description.
    std::uint64_t const index_records = index_size(dice);
    std::string index;
    for (std::uint64_t i = 0; i < index_records; ++i) {
        common::INDXREC record;
        bool const listed = !names.empty() && dice.chance(60);
        record.FILENAME.assign(listed ? names[dice.below(names.size())] : name_from(dice, dice.below(stock * 2), quoted));
        record.BYTES = static_cast<std::int32_t>(dice.below(100000));
        record.DATE.assign("\"03-17-87\"");
        record.VOL.assign("\"SW1\"");
        std::uint64_t cat = dice.below(10);
        record.CAT.assign(cat < 5 ? common::empty_quoted_field : cat < 8 ? "" : "\"games\"");
        std::uint64_t desc = dice.below(10);
        record.DESC.assign(desc < 8 ? common::empty_quoted_field : desc < 9 ? "" : "\"own\"");
        record.encode(image);
        index.append(reinterpret_cast<char const*>(image), common::INDXREC::size);
    }
    if (dice.chance(8))
        index.append(1 + dice.below(common::INDXREC::size - 1), 'i');
    write(folder + "/bbs.rnd", list, hole);
    write(folder + "/idx.rnd", index);
    static char const* const answers[] = { "B\r\n", "c\r\n", "D\r\n", "x\r\nb\r\n", "d\r\n" };
    write(folder + "/answer", answers[dice.below(5)]);

    // The plan: which build, where the output goes, which read fails.
    std::string const tool = dice.chance(50) ? "tagmerge" : "tagmerg8";
    std::string output = "out.rnd";
    std::string fault = "-";
    std::uint64_t roll = dice.below(100);
    if (roll < 5) {
        output = "/dev/full";
    } else if (roll < 15) {
        output = "limit:" + std::to_string(1 + dice.below(std::max<std::uint64_t>(2, index.size() / 512 + 2)));
    } else if (roll < 25 && !index.empty()) {
        fault = "idx.rnd@" + std::to_string(dice.below(index.size()));
    } else if ((roll < 35 || hole > 0) && !list.empty()) {
        fault = "bbs.rnd@" + std::to_string(hole + dice.below(list.size()));
    }
    std::cout << tool << ' ' << output << ' ' << fault << '\n';
    return 0;
}
