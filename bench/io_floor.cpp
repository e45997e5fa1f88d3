// io_floor: the least work a streaming tool could do with its files. Reads every input
// whole in 128 KiB blocks and writes OUTPUT_BYTES bytes to OUTPUT in 128 KiB blocks, the
// writes spread over the reads in the proportion of output to input, as a tool that
// writes while it reads. The benchmarks time it beside each program; it is never installed.
//   io_floor OUTPUT OUTPUT_BYTES INPUT...
#include "common/io/io_block.h"
#include "platform/file_handle.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::size_t block_size = 128 * 1024;

int fail(std::string_view what, std::string const& name, platform::OsError error)
{
    std::fprintf(stderr, "io_floor: cannot %.*s %s: %.*s\n", static_cast<int>(what.size()), what.data(),
        name.c_str(), static_cast<int>(platform::error_text(error).size()), platform::error_text(error).data());
    return 1;
}

}

int main(int argc, char** argv)
{
    std::uint64_t output_bytes = 0;
    std::string_view count_text = argc > 2 ? argv[2] : "";
    auto parsed = std::from_chars(count_text.data(), count_text.data() + count_text.size(), output_bytes);
    if (argc < 4 || parsed.ec != std::errc() || parsed.ptr != count_text.data() + count_text.size()) {
        std::fputs("usage: io_floor OUTPUT OUTPUT_BYTES INPUT...\n", stderr);
        return 2;
    }
    std::uint64_t input_bytes = 0;
    std::vector<platform::FileHandle> inputs(static_cast<std::size_t>(argc - 3));
    for (int i = 3; i < argc; ++i) {
        auto& input = inputs[static_cast<std::size_t>(i - 3)];
        std::uint64_t size = 0;
        if (auto error = input.open(argv[i], platform::OpenMode::read_only); error || (error = input.size(size)))
            return fail("open", argv[i], error);
        input_bytes += size;
    }
    platform::FileHandle output;
    std::string output_name = argv[1];
    if (auto error = output.open(output_name, platform::OpenMode::create))
        return fail("create", output_name, error);

    common::IoBlock block(block_size);
    std::uint64_t read_total = 0;
    std::uint64_t written = 0;
    auto write_up_to = [&](std::uint64_t goal) -> platform::OsError {
        while (written + block_size <= goal) {
            if (auto error = output.write_all(block.data(), block_size))
                return error;
            written += block_size;
        }
        return 0;
    };
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        for (;;) {
            std::size_t count = 0;
            if (auto error = inputs[i].read_some(block.data(), block_size, count))
                return fail("read", argv[3 + i], error);
            if (count == 0)
                break;
            read_total += count;
            // What a tool that writes as it reads would have written by now.
            auto owed = static_cast<std::uint64_t>(
                static_cast<long double>(output_bytes) * static_cast<long double>(read_total) / static_cast<long double>(input_bytes));
            if (auto error = write_up_to(std::min(owed, output_bytes)))
                return fail("write", output_name, error);
        }
    }
    if (auto error = write_up_to(output_bytes))
        return fail("write", output_name, error);
    if (written < output_bytes)
        if (auto error = output.write_all(block.data(), static_cast<std::size_t>(output_bytes - written)))
            return fail("write", output_name, error);
    if (auto error = output.close())
        return fail("close", output_name, error);
    return 0;
}
