#pragma once
// Runs a built program of the suite in a folder, with given console input, and
// collects what it wrote and how it ended.
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace suite_test {

struct RunOptions {
    std::filesystem::path program;
    std::vector<std::string> arguments;
    std::string standard_input;
    std::filesystem::path directory;
    // Run as the unprivileged user nobody, so that write bits are enforced.
    bool as_unprivileged_user { false };
    // Send SIGINT once standard output holds this text.
    std::optional<std::string> interrupt_when_output_holds;
    // Send SIGINT after this long.
    std::optional<std::chrono::milliseconds> interrupt_after;
    // Leave standard input open (never at end) until the program ends.
    bool hold_input_open { false };
    // Standard input holds standard_input (at most 64 KiB) and stays open, but does not
    // wait for more: a read past it fails (EAGAIN), as a disk that fails part way would.
    bool input_fails_after_it { false };
    std::chrono::seconds time_limit { 120 };
};

struct RunResult {
    int status { -1 };      // the exit status, or 128 + signal
    bool timed_out { false };
    std::string output;     // standard output
    std::string errors;     // standard error
};

RunResult run_program(RunOptions const& options);

// Runs a merger (tagmerge or tagmerg8) on idx.rnd and bbs.rnd of a folder into out.rnd
// there, the answer typed on its standard input.
RunResult run_merger(std::string const& tool, std::filesystem::path const& directory, std::string const& answer);

// Runs a shell command line (for its redirections) in a folder.
RunResult run_shell(std::filesystem::path const& directory, std::string const& line);

// The path of a program of the suite in the build's bin folder.
std::filesystem::path tool_path(std::string const& name);

// The programs a test runs: those of the build's bin folder unless SUITE_PROGRAM_DIR
// names another folder of them; SUITE_EXE_SUFFIX is added to each name (".exe": the
// Windows programs), and SUITE_RUN_PREFIX names a program that runs them (such as
// /usr/bin/wine). For Windows programs SUITE_ARGUMENT_RECORDER names the Windows program
// that records a command's arguments.
struct ProgramsUnderTest {
    std::filesystem::path folder;
    std::string suffix;
    std::string run_prefix;
    std::filesystem::path recorder;

    bool windows() const { return suffix == ".exe"; }
    std::filesystem::path path_of(std::string const& tool) const { return folder / (tool + suffix); }
    // The start of a shell command line that runs the tool: "exec [PREFIX ]'PATH'".
    std::string shell_command(std::string const& tool) const;
};
ProgramsUnderTest programs_under_test();

// The names of the programs the build makes, from its list of them (SUITE_PROGRAMS, the
// names separated by commas, given to the tests that hold a row for every program).
std::vector<std::string> programs_of_list(std::string const& list);

// The shared corpus of real file lists beside the repository, if it is there.
std::optional<std::filesystem::path> corpus_directory();

}
