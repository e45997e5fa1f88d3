#pragma once
// The words after "boxindex COMMAND": options (--name, --name VALUE or --name=VALUE) and
// operands, checked against what the command takes. "--" ends the options.
#include "boxindex/charsets.h"

#include <cstddef>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace boxindex {

struct CommandSyntax {
    std::span<std::string_view const> valued_options; // each takes a value: "--charset"
    std::span<std::string_view const> flags;          // each stands alone: "--quiet"
    std::size_t least_operands;
    std::size_t most_operands;
};

struct CommandLine {
    std::vector<std::string> operands;
    std::map<std::string, std::string, std::less<>> values; // by option name, "--charset"
    std::vector<std::string> flags_given;

    bool has(std::string_view flag) const;
    std::optional<std::string> value(std::string_view option) const;
};

// Splits words by syntax; false when a word is no option of the command, an option lacks
// its value, or the operands are too few or too many.
[[nodiscard]] bool parse_command_line(std::span<char* const> words, CommandSyntax const& syntax, CommandLine& line);

// The charset --charset names, cp437 when it is not given; nothing, with the failure line
// written, when it names no charset the program reads.
std::optional<Charset> charset_option(CommandLine const& line);

}
