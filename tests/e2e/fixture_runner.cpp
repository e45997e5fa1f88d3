// Runs every fixture folder under tests/e2e/<tool>/<case>/ as a test of its own.
//
// A case folder holds:
//   args    the command-line words, one a line (absent: no arguments)
//   stdin   the console input, byte for byte (absent: none, the input is at its end)
//   in/     files copied into a fresh scratch folder, the program's working directory
//   out/    the files the scratch folder must hold afterwards, byte for byte; every
//           other file of in/ must be unchanged, and no further file may appear
//   stdout  the whole standard output (absent: not checked)
//   stderr  the whole standard error (absent: it must be empty)
//   status  the exit status (absent: 0)
//   setup   lines of "readonly NAME", "unreadable NAME", "executable NAME", "dir NAME",
//           "link NAME TARGET", "user nobody" (run as an unprivileged user, so write
//           bits count), "interrupt TEXT" (a keyboard break once standard output
//           holds TEXT; standard input stays open until then) and "recorder NAME" (a
//           command NAME that appends its arguments, each in brackets, one line a run,
//           to the file log)
//   platform  "windows": a case of the Windows programs alone; "posix: REASON": a case of
//           the POSIX programs alone, and why (absent: a case of every build)
// A file NAME.rec in in/ or out/ stands for the record file NAME in the readable form
// of recmake and recdump.
//
// The programs are those programs_under_test names (run_program.h): build/bin/'s, or
// the Windows programs under Wine. Cases that need what such a build does not have are
// skipped, each with its reason.
#include "tests/support/record_text.h"
#include "tests/support/run_program.h"
#include "tests/support/scratch.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <sstream>
#include <sys/stat.h>

namespace fs = std::filesystem;
using namespace suite_test;

namespace {

struct Case {
    std::string tool;
    fs::path folder;
    std::string name;
};

void PrintTo(Case const& c, std::ostream* out) { *out << c.folder.string(); }

Case case_of(fs::path const& folder)
{
    std::string tool = folder.parent_path().filename().string();
    std::string name = tool + "_" + folder.filename().string();
    std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return { tool, folder, name };
}

// Every case folder; only the one named by SUITE_FIXTURE when that is set (CTest runs
// each folder as a test of its own that way).
std::vector<Case> discover_cases()
{
    std::vector<Case> cases;
    if (char const* one = std::getenv("SUITE_FIXTURE")) {
        cases.push_back(case_of(one));
        return cases;
    }
    fs::path root = fs::path(SUITE_SOURCE_DIR) / "tests" / "e2e";
    for (auto const& tool : fs::directory_iterator(root)) {
        if (!tool.is_directory())
            continue;
        for (auto const& folder : fs::directory_iterator(tool.path())) {
            if (folder.is_directory())
                cases.push_back(case_of(folder.path()));
        }
    }
    std::sort(cases.begin(), cases.end(), [](Case const& a, Case const& b) { return a.name < b.name; });
    return cases;
}

std::vector<std::string> lines_of(std::string const& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::optional<std::string> optional_file(fs::path const& path)
{
    if (!fs::exists(path))
        return std::nullopt;
    return read_file(path);
}

bool is_record_text(fs::path const& path) { return path.extension() == ".rec"; }

constexpr std::string_view recorder_script = "#!/bin/sh\n"
                                             "for word in \"$@\"; do printf '[%s]' \"$word\"; done >> log\n"
                                             "echo >> log\n";

// Why a case cannot run with these programs; nothing when it can.
std::optional<std::string> reason_to_skip(Case const& c, ProgramsUnderTest const& programs)
{
    std::string platform = optional_file(c.folder / "platform").value_or("");
    if (!programs.windows())
        return platform.starts_with("windows") ? std::optional<std::string>("a case of the Windows programs")
                                               : std::nullopt;
    if (platform.starts_with("posix: "))
        return lines_of(platform.substr(7)).at(0);
    for (auto const& line : lines_of(optional_file(c.folder / "setup").value_or(""))) {
        std::istringstream words(line);
        std::string verb, name, target;
        words >> verb >> name >> target;
        if (verb == "user")
            return "runs as an unprivileged user; a Windows program runs as its caller";
        if (verb == "unreadable")
            return "needs a file its caller may not read; the tests run as root";
        if (verb == "link" && target.starts_with("/dev/"))
            return "needs the device " + target;
        if (verb == "recorder" && programs.recorder.empty())
            return "needs the recorder's Windows program (SUITE_ARGUMENT_RECORDER)";
        if (verb == "executable" && c.tool == "labelrun")
            return "the command is a shell script; cmd.exe runs batch files, its cases are the Windows ones";
    }
    return std::nullopt;
}

// The name a fixture file has in the scratch folder, and its expected bytes there.
std::map<std::string, std::string> expected_files(fs::path const& folder)
{
    std::map<std::string, std::string> files;
    if (!fs::is_directory(folder))
        return files;
    for (auto const& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file())
            continue;
        auto relative = entry.path().lexically_relative(folder);
        files[(is_record_text(relative) ? relative.replace_extension("") : relative).string()] = entry.path().string();
    }
    return files;
}

// Compares one scratch file with its fixture file; record files through their text form.
void expect_file(fs::path const& actual, fs::path const& fixture)
{
    SCOPED_TRACE(actual.filename().string());
    ASSERT_TRUE(fs::exists(actual)) << actual << " is missing";
    std::string expected = read_file(fixture);
    std::string got = read_file(actual);
    if (is_record_text(fixture))
        got = dump_records(record_type_of(expected), got);
    EXPECT_EQ(first_difference(expected, got), "") << "in " << actual.filename();
}

class Fixture : public testing::TestWithParam<Case> { };

TEST_P(Fixture, Runs)
{
    Case const& c = GetParam();
    ASSERT_TRUE(fs::is_directory(c.folder)) << c.folder << " is no case folder";
    ProgramsUnderTest programs = programs_under_test();
    if (auto reason = reason_to_skip(c, programs))
        GTEST_SKIP() << "skipped: " << c.tool << "/" << c.folder.filename().string() << ": " << *reason;
    ScratchDir scratch;
    auto in_files = expected_files(c.folder / "in");
    auto out_files = expected_files(c.folder / "out");
    for (auto const& [name, fixture] : in_files) {
        fs::create_directories((scratch / name).parent_path());
        std::string bytes = read_file(fixture);
        write_file(scratch / name, is_record_text(fixture) ? make_records(bytes) : bytes);
    }

    RunOptions options;
    options.program = programs.path_of(c.tool);
    if (!programs.run_prefix.empty()) {
        options.arguments.push_back(options.program.string());
        options.program = programs.run_prefix;
    }
    options.directory = scratch.path();
    std::set<std::string> extra_entries;
    std::vector<std::string> restore_modes;
    if (auto args = optional_file(c.folder / "args")) {
        auto words = lines_of(*args);
        options.arguments.insert(options.arguments.end(), words.begin(), words.end());
    }
    if (auto input = optional_file(c.folder / "stdin"))
        options.standard_input = *input;
    if (auto setup = optional_file(c.folder / "setup")) {
        for (auto const& line : lines_of(*setup)) {
            std::istringstream words(line);
            std::string verb, name, target;
            words >> verb >> name >> target;
            if (verb == "readonly") {
                fs::permissions(scratch / name, fs::perms(0444));
            } else if (verb == "executable") {
                fs::permissions(scratch / name, fs::perms(0755));
            } else if (verb == "unreadable") {
                fs::permissions(scratch / name, fs::perms(0000));
            } else if (verb == "dir") {
                fs::create_directories(scratch / name);
                extra_entries.insert(name);
            } else if (verb == "link") {
                fs::create_symlink(target, scratch / name);
                extra_entries.insert(name);
            } else if (verb == "recorder") {
                std::string program = programs.windows() ? name + ".exe" : name;
                if (programs.windows())
                    fs::copy_file(programs.recorder, scratch / program);
                else
                    write_file(scratch / program, recorder_script);
                fs::permissions(scratch / program, fs::perms(0755));
                extra_entries.insert(program);
            } else if (verb == "interrupt") {
                options.interrupt_when_output_holds = line.substr(line.find(' ') + 1);
                options.hold_input_open = true;
            } else if (verb == "user" && name == "nobody") {
                options.as_unprivileged_user = true;
                fs::permissions(scratch.path(), fs::perms(0777));
            } else if (!verb.empty()) {
                FAIL() << "unknown setup line: " << line;
            }
        }
    }

    RunResult result = run_program(options);
    ASSERT_FALSE(result.timed_out) << c.tool << " did not end";

    int expected_status = 0;
    if (auto status = optional_file(c.folder / "status"))
        expected_status = std::stoi(*status);
    EXPECT_EQ(result.status, expected_status) << "stderr: " << result.errors;
    if (auto output = optional_file(c.folder / "stdout")) {
        EXPECT_EQ(first_difference(*output, result.output), "") << "in standard output";
    }
    std::string errors = optional_file(c.folder / "stderr").value_or("");
    EXPECT_EQ(first_difference(errors, result.errors), "") << "in standard error";

    // Make every file readable again before comparing.
    fs::permissions(scratch.path(), fs::perms::owner_all, fs::perm_options::add);
    for (auto const& entry : fs::recursive_directory_iterator(scratch.path()))
        if (!entry.is_symlink())
            fs::permissions(entry.path(), fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add);

    for (auto const& [name, fixture] : out_files)
        expect_file(scratch / name, fixture);
    for (auto const& [name, fixture] : in_files) {
        if (!out_files.contains(name))
            expect_file(scratch / name, fixture);
    }
    for (auto const& entry : fs::recursive_directory_iterator(scratch.path())) {
        auto name = entry.path().lexically_relative(scratch.path()).string();
        if (entry.is_directory() && !entry.is_symlink())
            continue;
        bool known = in_files.contains(name) || out_files.contains(name) || extra_entries.contains(name);
        EXPECT_TRUE(known) << "unexpected file " << name;
    }
    if (HasFailure())
        scratch.keep();
}

std::string case_name(testing::TestParamInfo<Case> const& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Cases, Fixture, testing::ValuesIn(discover_cases()), case_name);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(Fixture);

}
