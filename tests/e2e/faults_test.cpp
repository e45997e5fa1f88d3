// Every program that writes files, under the faults a file system can put in its way and
// under a keyboard break: each run ends with its one failure line and its documented
// status, never 0, writes its console texts up to that point and nothing more, leaves
// every file that was there byte for byte as it was, and leaves no new file but its own
// output (and that only where the run got as far as making it). This table is the one
// home of these cases; each cell (program, fault, input) is a test of its own.
#include "common/formats/records.h"
#include "tests/support/record_text.h"
#include "tests/support/run_program.h"
#include "tests/support/scratch.h"

#include <cctype>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace suite_test;

namespace {

// The command line and console input of one run.
struct Invocation {
    std::vector<std::string> arguments;
    std::string console;
};

enum class Reporting {
    standard_error, // "tool: cannot <action> <file>: <cause>", status 1
    runtime_error, // the merger's "Runtime error NNN at SSSS:OOOO." on standard output, and
                   // beside it the line on standard error
};

enum class LongRun {
    none, // the input cannot be made to last: record files are read by position
    fifo_input, // the first input is a FIFO that never ends
    large_index, // the merger on a 32767-record index, every record looked up
};

using Names = std::vector<std::string>;

struct Program {
    std::string title; // the tool, and its mode where it has several
    std::string tool;
    std::vector<File> inputs;
    std::string output;
    Invocation (*invocation)(Names const& inputs, std::string const& output);
    // The names are fixed in the program; a fault reaches them through a link.
    bool fixed_names { false };
    // The empty output name writes standard output.
    bool writes_standard_output { false };
    Reporting reporting { Reporting::standard_error };
    std::string same_file_cause { "it is the input file " }; // before the input's name
    LongRun long_run { LongRun::fifo_input };
    int break_status { 255 }; // or 128 + SIGINT where the system's default ends the program
    // Standard output before the program opens its files (banner, title, prompts), and
    // what it adds once they are open, before its first write.
    std::string console {};
    std::string console_at_work {};
    // The console text tells what the input holds, so a fault of the input comes first.
    bool console_after_input { false };
};

constexpr std::string_view recflip_menu = "RECFLIP version 1.0: record file converter\r\n"
                                          "convert:\r\n"
                                          " 1: sequential bbsfile to random (bbs.seq>>bbs.rnd)\r\n"
                                          " 2: sequential diskindex file to random (idx.seq>>idx.rnd)\r\n"
                                          " 3: random outfile to sequential (out.rnd>>out.txt) (idx format)\r\n"
                                          " 4: random bbsfile to sequential (bbsout.rnd>>bbsout.seq)\r\n";

enum class Fault {
    output_on_full_device,
    standard_output_on_full_device,
    output_in_missing_directory,
    output_over_read_only_file,
    output_over_directory,
    input_missing,
    input_in_missing_directory,
    input_unreadable,
    input_is_directory,
    output_is_input_by_name,
    output_is_input_by_another_path,
    output_is_input_through_directory,
    output_is_input_through_link,
    keyboard_break,
};

struct FaultInfo {
    Fault fault;
    std::string_view title;
    bool names_an_input; // applied to each input in turn
};

constexpr FaultInfo faults[] = {
    { Fault::output_on_full_device, "output on a full device", false },
    { Fault::standard_output_on_full_device, "standard output on a full device", false },
    { Fault::output_in_missing_directory, "output in a missing directory", false },
    { Fault::output_over_read_only_file, "output over a read-only file", false },
    { Fault::output_over_directory, "output over a directory", false },
    { Fault::input_missing, "input missing", true },
    { Fault::input_in_missing_directory, "input in a missing directory", true },
    { Fault::input_unreadable, "input unreadable", true },
    { Fault::input_is_directory, "input a directory", true },
    { Fault::output_is_input_by_name, "output the input by its name", true },
    { Fault::output_is_input_by_another_path, "output the input by another path", true },
    { Fault::output_is_input_through_directory, "output the input through a directory", true },
    { Fault::output_is_input_through_link, "output the input through a link", true },
    { Fault::keyboard_break, "keyboard break in a long run", false },
};

// How a run must end: the report's parts, the merger's code and place, and whether the
// run may have made its output.
struct Expected {
    std::string action;
    std::string file;
    std::string cause;
    int code { 0 };
    int segment { 0 };
    int offset { 0 };
    bool output_may_appear { false };
};


std::string list_name(int number)
{
    char name[32];
    std::snprintf(name, sizeof name, "\"%06d  .ZIP\"", number);
    return name;
}

// Index records of the given names; an empty quoted description has it looked up.
std::string index_file(int records, std::string_view description)
{
    std::string file;
    for (int number = 0; number < records; ++number) {
        common::INDXREC record;
        record.FILENAME.assign(list_name(number));
        record.BYTES = 1024;
        record.DATE.assign("\"03-17-87\"");
        record.VOL.assign("\"SW1\"");
        record.CAT.assign(common::empty_quoted_field);
        record.DESC.assign(description);
        append_record(file, record);
    }
    return file;
}

std::string list_file(int records)
{
    std::string file;
    for (int number = 0; number < records; ++number) {
        common::BBSREC record;
        record.FILENAME.assign(list_name(number));
        record.DESC.assign("\"about " + std::to_string(number) + "\"");
        append_record(file, record);
    }
    return file;
}

Invocation input_and_output(Names const& inputs, std::string const& output)
{
    return { { inputs[0], output }, "" };
}

std::vector<Program> programs()
{
    auto merger = [](std::string tool) {
        return Program {
            .title = tool,
            .tool = tool,
            .inputs
            = { { "idx.rnd", index_file(2, common::empty_quoted_field) }, { "bbs.rnd", list_file(2) } },
            .output = "out.rnd",
            .invocation =
                [](Names const& inputs, std::string const& output) {
                    return Invocation { { inputs[0], inputs[1], output }, "B\r\n" };
                },
            .reporting = Reporting::runtime_error,
            .long_run = LongRun::large_index,
            .console = "TAGMERGE version 1.0: description merger\r\n"
                       "Process C)ategories, D)escriptions, or B)oth ? \r\n",
            .console_at_work = "Processing 2 records\r\nCurrent record:\r\n1\r\n",
        };
    };
    auto filter = [](std::string tool, std::string lines, std::string banner = "") {
        return Program {
            .title = tool,
            .tool = tool,
            .inputs = { { "in.txt", lines } },
            .output = "out.txt",
            .invocation = input_and_output,
            .writes_standard_output = true,
            .console = banner,
        };
    };
    auto recflip = [](char mode, File input, std::string output, LongRun long_run) {
        return Program {
            .title = std::string("recflip mode ") + mode,
            .tool = "recflip",
            .inputs = { input },
            .output = output,
            .invocation = mode == '1' ? [](Names const&, std::string const&) { return Invocation { {}, "1\r\n" }; }
                : mode == '2'         ? [](Names const&, std::string const&) { return Invocation { {}, "2\r\n" }; }
                : mode == '3'         ? [](Names const&, std::string const&) { return Invocation { {}, "3\r\n" }; }
                                      : [](Names const&, std::string const&) { return Invocation { {}, "4\r\n" }; },
            .fixed_names = true,
            .long_run = long_run,
            .console = std::string(recflip_menu),
        };
    };
    return {
        recflip('1', { "bbs.seq", "\"ABC     .ZIP\",\"Sample archive\"\r\n" }, "bbs.rnd", LongRun::fifo_input),
        recflip('2', { "idx.seq", "\"ABC     .ZIP\",1,\"03-17-87\",\"SW1\",\"\",\"\"\r\n" }, "idx.rnd",
            LongRun::fifo_input),
        recflip('3', { "out.rnd", index_file(2, "\"kept\"") }, "out.txt", LongRun::none),
        recflip('4', { "bbsout.rnd", list_file(2) }, "bbsout.seq", LongRun::none),
        merger("tagmerge"),
        merger("tagmerg8"),
        filter("lstconv",
            "ABC.ZIP         12345  03-17-87  Sample archive\r\n"
            "                               | of two parts\r\n",
            "LSTCONV version 1.0, 1990: PCBoard file list converter\r\n"
            "converts PCBFILES.LST format to delimited ASCII (BBS.TXT)\r\n"),
        filter("netconv", " ABC.ZIP         12345  03-17-87  Sample archive\r\n",
            "NETCONV version 1.0, 1990: execnet file list converter\r\n"
            "converts execnet PCBFILES.LST to BBS.TXT\r\n"),
        filter("brentcnv", "ABC.ZIP         12345  03-17-87  Sample archive \r\n",
            "LSTCONV version 1.0, 1990: Brentwood file list converter\r\n"
            "converts Brentwood format to delimited ASCII\r\n"),
        filter("fbbsconv", "ABC.ZIP  12345  03-17-87  Sample archive\r\n  of two parts\r\n",
            "FBBSCONV version 1.0: FILES.BBS file list converter\r\n"
            "converts a FILES.BBS list to delimited text\r\n"),
        [&] {
            Program listconv = filter("listconv",
                "ABC.ZIP         12345  03-17-87  Sample archive\r\n"
                "                               | of two parts\r\n",
                "LISTCONV: PCBoard DIR list, read as LSTCONV reads it: 2 of 2 lines fit\r\n");
            listconv.console_after_input = true;
            return listconv;
        }(),
        filter("sealline", "\"A\",1,\"d\",\"v\",\"c\",\"open\r\n"),
        filter("padcols", "A.ZIP,1,03-17-87,SW1\r\n"),
        {
            .title = "vollist",
            .tool = "vollist",
            .inputs = { { "afil", "NAME     EXT      1234 05-06-91   2:34p\r\n" } },
            .output = "DISK01.txt",
            .invocation =
                [](Names const&, std::string const&) {
                    return Invocation { { "DISK01" }, "" };
                },
            .fixed_names = true,
            .same_file_cause = "it is the listing file ",
            .break_status = 128 + SIGINT,
            .console = "program to covert dir listing to comma-delimited file (filename,bytes,date)\r\n",
        },
        {
            .title = "slashfix",
            .tool = "slashfix",
            .inputs = { { "dates.txt", "README.TXT,00512,3/5/1987\r\n" } },
            .output = "fixed.txt",
            .invocation =
                [](Names const& inputs, std::string const& output) {
                    return Invocation { {}, inputs[0] + "\r\n" + output + "\r\n" };
                },
            .same_file_cause = "it is the source file ",
            .break_status = 128 + SIGINT,
            .console = "Program to convert date format from mm/dd/yy to mm-dd-yy\r\n"
                       "enter source filename\r\n"
                       "enter target filename\r\n",
        },
    };
}

// Everything below the folder: files with their bytes, links with their targets, so that
// a changed input, a replaced link and a new file all show.
std::map<std::string, std::string> snapshot(fs::path const& folder)
{
    std::map<std::string, std::string> entries;
    for (auto const& entry : fs::recursive_directory_iterator(folder)) {
        std::string name = entry.path().lexically_relative(folder).string();
        if (entry.is_symlink())
            entries[name] = "link to " + fs::read_symlink(entry.path()).string();
        else if (entry.is_directory())
            entries[name] = "directory";
        else if (entry.is_fifo())
            entries[name] = "fifo";
        else
            entries[name] = "file " + read_file(entry.path());
    }
    return entries;
}

// A FIFO the test holds open for writing, so that the program's reads wait for more.
class EndlessInput {
public:
    EndlessInput(fs::path const& path, std::string_view first_bytes)
    {
        if (::mkfifo(path.c_str(), 0666) != 0)
            throw std::runtime_error("cannot make the FIFO " + path.string());
        m_descriptor = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
        if (m_descriptor < 0
            || ::write(m_descriptor, first_bytes.data(), first_bytes.size())
                != static_cast<ssize_t>(first_bytes.size()))
            throw std::runtime_error("cannot fill the FIFO " + path.string());
    }
    ~EndlessInput()
    {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
    }
    EndlessInput(EndlessInput const&) = delete;
    EndlessInput& operator=(EndlessInput const&) = delete;

private:
    int m_descriptor { -1 };
};

// The line on standard error, which the merger writes beside its runtime-error line.
std::string failure_line(Program const& program, Expected const& expected)
{
    return program.tool + ": cannot " + expected.action + " " + expected.file + ": " + expected.cause + "\n";
}

std::string report_line(Program const& program, Expected const& expected)
{
    if (program.reporting == Reporting::standard_error)
        return failure_line(program, expected);
    char line[64];
    std::snprintf(line, sizeof line, "Runtime error %03d at %04X:%04X.\r\n", expected.code, expected.segment,
        expected.offset);
    return line;
}

void run_with_fault(Program const& program, Fault fault, std::size_t faulty_input)
{
    ScratchDir scratch;
    // Open to the unprivileged user of the read-only cases, who must create files here.
    fs::permissions(scratch.path(), fs::perms(0777));
    Names input_names;
    for (auto const& input : program.inputs) {
        write_file(scratch / input.name, input.bytes);
        fs::permissions(scratch / input.name, fs::perms(0644));
        input_names.push_back(input.name);
    }
    std::string& input_name = input_names[faulty_input];

    // The output reaches the place the fault needs: named so, or, for a fixed name,
    // through a link of that name.
    std::string output = program.output;
    auto place_output = [&](std::string const& place) {
        if (program.fixed_names)
            fs::create_symlink(place, scratch / program.output);
        else
            output = place;
    };

    RunOptions options;
    options.program = tool_path(program.tool);
    options.directory = scratch.path();
    std::unique_ptr<EndlessInput> endless;
    Expected expected;
    auto opening = [&](std::string cause, int code) {
        expected = { "open", input_name, cause, code, 2, 1 + static_cast<int>(faulty_input) };
    };
    auto creating = [&](std::string cause, int code) { expected = { "create", output, cause, code, 2, 4 }; };
    // An output left by an earlier run survives a failure to open an input.
    auto keep_an_older_output = [&] { write_file(scratch / output, "older output\r\n"); };
    auto refused_as_input = [&] {
        expected = { "create", output, program.same_file_cause + input_name, 5, 2, 3 };
    };

    switch (fault) {
    case Fault::output_on_full_device:
        place_output("/dev/full");
        expected = { "write", output, "No space left on device", 101, 3, 6 };
        break;
    case Fault::standard_output_on_full_device:
        output = "";
        expected = { "write", "standard output", "No space left on device" };
        break;
    case Fault::output_in_missing_directory:
        place_output("nodir/" + program.output);
        creating("No such file or directory", 3);
        break;
    case Fault::output_over_read_only_file:
        write_file(scratch / output, "kept\r\n");
        fs::permissions(scratch / output, fs::perms(0444));
        options.as_unprivileged_user = true;
        creating("Permission denied", 5);
        break;
    case Fault::output_over_directory:
        fs::create_directory(scratch / output);
        creating("Is a directory", 5);
        break;
    case Fault::input_missing:
        fs::remove(scratch / input_name);
        keep_an_older_output();
        opening("No such file or directory", 2);
        break;
    case Fault::input_in_missing_directory:
        input_name = "nodir/" + input_name;
        keep_an_older_output();
        opening("No such file or directory", 3);
        break;
    case Fault::input_unreadable:
        fs::permissions(scratch / input_name, fs::perms::none);
        options.as_unprivileged_user = true;
        keep_an_older_output();
        opening("Permission denied", 5);
        break;
    case Fault::input_is_directory:
        fs::remove(scratch / input_name);
        fs::create_directory(scratch / input_name);
        keep_an_older_output();
        opening("Is a directory", 5);
        break;
    case Fault::output_is_input_by_name:
        output = input_name;
        refused_as_input();
        break;
    case Fault::output_is_input_by_another_path:
        output = "./" + input_name;
        refused_as_input();
        break;
    case Fault::output_is_input_through_directory:
        fs::create_directory(scratch / "sub");
        output = "sub/../" + input_name;
        refused_as_input();
        break;
    case Fault::output_is_input_through_link:
        if (program.fixed_names) {
            place_output(input_name);
        } else {
            fs::create_symlink(input_name, scratch / "link");
            output = "link";
        }
        refused_as_input();
        break;
    case Fault::keyboard_break:
        expected.output_may_appear = true;
        if (program.long_run == LongRun::fifo_input) {
            fs::remove(scratch / input_name);
            endless = std::make_unique<EndlessInput>(scratch / input_name, program.inputs[faulty_input].bytes);
            // The program has read what the FIFO holds and waits for more.
            options.interrupt_after = std::chrono::milliseconds(300);
        } else {
            write_file(scratch / input_names[0], index_file(32767, common::empty_quoted_field));
            write_file(scratch / input_names[1], list_file(32767));
            options.interrupt_when_output_holds = "Processing";
        }
        break;
    }

    Invocation invocation = program.invocation(input_names, output);
    options.arguments = invocation.arguments;
    if (fault == Fault::standard_output_on_full_device) {
        options.arguments.insert(
            options.arguments.begin(), { "-c", "exec \"$0\" \"$@\" > /dev/full", options.program.string() });
        options.program = "/bin/sh";
    }
    options.standard_input = invocation.console;
    auto before = snapshot(scratch.path());
    RunResult result = run_program(options);
    // The merger's whole run takes well under a second; should the break arrive only
    // after it ended, the run is made again rather than taken for one that ignores it.
    for (int attempt = 1; attempt < 3 && fault == Fault::keyboard_break && result.status == 0; ++attempt)
        result = run_program(options);
    endless.reset();
    auto after = snapshot(scratch.path());

    EXPECT_FALSE(result.timed_out);
    bool input_fault = fault == Fault::input_missing || fault == Fault::input_in_missing_directory
        || fault == Fault::input_unreadable || fault == Fault::input_is_directory;
    std::string console = fault == Fault::standard_output_on_full_device ? ""
        : fault == Fault::output_on_full_device                        ? program.console + program.console_at_work
        : input_fault && program.console_after_input                   ? ""
                                                                        : program.console;
    if (fault == Fault::keyboard_break) {
        EXPECT_EQ(result.status, program.break_status);
        EXPECT_EQ(result.errors, "");
    } else if (program.reporting == Reporting::standard_error) {
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.errors, report_line(program, expected));
        EXPECT_EQ(escaped(result.output), escaped(console));
    } else {
        EXPECT_EQ(result.status, expected.code);
        EXPECT_EQ(result.errors, failure_line(program, expected));
        EXPECT_EQ(escaped(result.output), escaped(console + report_line(program, expected)));
    }
    for (auto const& [name, was] : before) {
        auto now = after.find(name);
        if (now == after.end())
            ADD_FAILURE() << name << " has gone";
        else if (std::string difference = first_difference(was, now->second); !difference.empty())
            ADD_FAILURE() << name << " has changed: " << difference;
    }
    for (auto const& [name, now] : after) {
        if (!before.contains(name) && !(expected.output_may_appear && name == output))
            ADD_FAILURE() << name << " has appeared";
    }
}

// One cell of the matrix: a program under one fault, applied to one of its inputs where
// the fault names an input. Each cell is a test of its own, so cells run side by side.
struct Cell {
    std::size_t program;
    Fault fault;
    std::size_t input;
    std::string name;
};

std::string test_name(std::string text)
{
    for (char& c : text) {
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    }
    return text;
}

std::vector<Cell> cells()
{
    std::vector<Cell> all;
    auto const every_program = programs();
    for (std::size_t index = 0; index < every_program.size(); ++index) {
        Program const& program = every_program[index];
        for (auto const& [fault, title, names_an_input] : faults) {
            bool by_user_name = fault == Fault::output_is_input_by_name
                || fault == Fault::output_is_input_by_another_path
                || fault == Fault::output_is_input_through_directory || fault == Fault::input_in_missing_directory;
            if (by_user_name && program.fixed_names)
                continue; // a fixed name is never a name the user gives
            if (fault == Fault::keyboard_break && program.long_run == LongRun::none)
                continue;
            if (fault == Fault::standard_output_on_full_device && !program.writes_standard_output)
                continue;
            std::size_t inputs = names_an_input ? program.inputs.size() : 1;
            for (std::size_t input = 0; input < inputs; ++input) {
                std::string name = program.title + " " + std::string(title);
                if (names_an_input && inputs > 1)
                    name += " " + program.inputs[input].name;
                all.push_back({ index, fault, input, test_name(name) });
            }
        }
    }
    return all;
}

void PrintTo(Cell const& cell, std::ostream* out) { *out << cell.name; }

class Faults : public testing::TestWithParam<Cell> { };

}

TEST_P(Faults, EndsWithItsReportAndLosesNothing)
{
    run_with_fault(programs()[GetParam().program], GetParam().fault, GetParam().input);
}

INSTANTIATE_TEST_SUITE_P(EveryWritingProgram, Faults, testing::ValuesIn(cells()),
    [](testing::TestParamInfo<Cell> const& info) { return info.param.name; });
