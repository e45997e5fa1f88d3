// boxindex: keeps a catalogue of a collection of diskette images and BBS file lists in
// one SQLite database file, and shows or exports it.
#include "boxindex/add_command.h"
#include "boxindex/command_line.h"
#include "boxindex/commands.h"
#include "boxindex/export_command.h"
#include "boxindex/lists_command.h"
#include "boxindex/show_command.h"
#include "boxindex/verify_command.h"
#include "common/cli/program_help.h"
#include "common/cli/report.h"
#include "platform/keyboard_break.h"

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

namespace {

// The program picks a command by its first argument, parses the remaining arguments by that
// command's syntax and returns what the command's function returns as the exit status. The
// commands table ties each name to its syntax and function, so dispatch needs no code of its own
// for a command. A missing or unknown command and arguments that do not parse all end in the same
// usage text.
constexpr std::string_view tool = "boxindex";

// One line a command.
constexpr std::array<std::string_view, 6> usage_lines = {
    "boxindex: a catalogue of diskette images and BBS file lists in SQLite",
    "usage: boxindex add [--charset NAME] [--replace] [--quiet] CATALOG IMAGE|FOLDER...",
    "       boxindex lists [--layout NAME] [--charset NAME] [--volumes PATTERN] [--category TEXT] CATALOG LIST...",
    "       boxindex show [--duplicates] CATALOG [WORD]",
    "       boxindex export [--charset NAME] [--lines] CATALOG FORMAT OUT",
    "       boxindex verify CATALOG [IMAGE...]",
};

// One line a command.
std::array<boxindex::Command, 5> const commands = { {
    { "add", boxindex::add_syntax, boxindex::run_add },
    { "export", boxindex::export_syntax, boxindex::run_export },
    { "lists", boxindex::lists_syntax, boxindex::run_lists },
    { "show", boxindex::show_syntax, boxindex::run_show },
    { "verify", boxindex::verify_syntax, boxindex::run_verify },
} };

// The match is exact and case-sensitive. The pointer refers into the constant table, so it stays
// valid for the whole run, and null means there is no such command.
boxindex::Command const* find_command(std::string_view name)
{
    for (boxindex::Command const& command : commands) {
        if (command.name == name)
            return &command;
    }
    return nullptr;
}

}

int main(int argc, char** argv)
{
    platform::end_on_keyboard_break();
    common::ProgramHelp const help { tool, usage_lines };
    common::answer_help_or_version(help, argc, argv);
    if (argc < 2)
        common::end_with_usage(help);
    boxindex::Command const* command = find_command(argv[1]);
    boxindex::CommandLine line;
    // The null test must come first, because the parse reads command->syntax. The count cannot go
    // below zero, as argc is at least 2 here; with a command name alone, the span is empty.
    if (command == nullptr
        || !boxindex::parse_command_line(
            std::span<char* const>(argv + 2, static_cast<std::size_t>(argc - 2)), command->syntax, line))
        common::end_with_usage(help);
    common::Reporter report { tool };
    return command->run(report, line);
}
