/*
 * Sorts a command's words into flags, options with values and operands by the names its
 * CommandSyntax lists. parse_command_line fills a CommandLine; has, value and charset_option read
 * it afterwards. An unlisted option, a missing value or a wrong number of operands makes parsing
 * fail.
 */
#include "boxindex/command_line.h"

#include "common/cli/report.h"
#include "common/cli/shown_name.h"

#include <algorithm>

namespace boxindex {

bool CommandLine::has(std::string_view flag) const
{
    return std::find(flags_given.begin(), flags_given.end(), flag) != flags_given.end();
}

std::optional<std::string> CommandLine::value(std::string_view option) const
{
    auto found = values.find(option);
    if (found == values.end())
        return std::nullopt;
    return found->second;
}

namespace {

    bool listed(std::span<std::string_view const> names, std::string_view name)
    {
        return std::find(names.begin(), names.end(), name) != names.end();
    }

}

// Adds to line without clearing it, so line has to start empty; after a false result it may be
// partly filled.
bool parse_command_line(std::span<char* const> words, CommandSyntax const& syntax, CommandLine& line)
{
    bool options_over = false;
    for (std::size_t at = 0; at < words.size(); ++at) {
        std::string_view word = words[at];
        if (options_over || !word.starts_with("--") || word == "-") {
            line.operands.emplace_back(word);
            continue;
        }
        if (word == "--") {
            // Later words are operands whatever they look like, a second -- included.
            options_over = true;
            continue;
        }
        // Split at the first '=': --charset=cp850 gives the value cp850, and with no '=' the name
        // is the whole word.
        std::size_t equals = word.find('=');
        std::string_view name = word.substr(0, equals);
        if (listed(syntax.flags, name) && equals == std::string_view::npos) {
            line.flags_given.emplace_back(name);
        } else if (listed(syntax.valued_options, name)) {
            if (equals != std::string_view::npos) {
                line.values[std::string(name)] = std::string(word.substr(equals + 1));
            } else {
                if (at + 1 == words.size())
                    return false;
                // The next word is the value even if it starts with --, and moving at onto it
                // keeps it from being read again. A repeated option keeps its last value.
                line.values[std::string(name)] = words[++at];
            }
        } else {
            return false;
        }
    }
    return line.operands.size() >= syntax.least_operands && line.operands.size() <= syntax.most_operands;
}

std::optional<Charset> charset_option(CommandLine const& line)
{
    std::optional<std::string> name = line.value("--charset");
    // No option gives cp437; an empty result means an unknown name, already reported here.
    if (!name)
        return Charset::cp437;
    std::optional<Charset> charset = charset_named(*name);
    if (!charset)
        common::write_failure_line("boxindex", "use charset", common::shown_name(*name), "not one of cp437, cp850, latin1, utf-8");
    return charset;
}

}
