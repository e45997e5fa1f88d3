// Files that are not plain files on disk: outputs that are FIFOs, pipes or writable only,
// and record files where a pipe or a device stands. A text output is opened for writing
// only, as the shell's > opens it; a record file must be one whose size and positions
// mean something, and anything else is refused before it is read or written.
#include "common/formats/records.h"
#include "tests/support/record_text.h"
#include "tests/support/run_program.h"
#include "tests/support/scratch.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace suite_test;

namespace {

// A bash command line (for its process substitution and PIPESTATUS) in the folder; the
// program named by $T. A run that needs the time limit has failed.
RunResult run_bash(ScratchDir const& scratch, std::string const& tool, std::string const& line,
    std::string const& console = "")
{
    RunOptions options;
    options.program = "/bin/bash";
    options.arguments = { "-c", "T='" + tool_path(tool).string() + "'; " + line };
    options.directory = scratch.path();
    options.standard_input = console;
    options.time_limit = std::chrono::seconds(30);
    return run_program(options);
}

std::string index_records()
{
    std::string file;
    common::INDXREC record;
    record.FILENAME.assign("\"A.ZIP\"");
    record.DESC.assign(common::empty_quoted_field);
    append_record(file, record);
    return file;
}

std::string list_records()
{
    std::string file;
    common::BBSREC record;
    record.FILENAME.assign("\"A.ZIP\"");
    record.DESC.assign("\"about A\"");
    append_record(file, record);
    return file;
}

void give_to_nobody(fs::path const& path)
{
    passwd const* nobody = ::getpwnam("nobody");
    ASSERT_NE(nobody, nullptr);
    ASSERT_EQ(::chown(path.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
}

}

TEST(SpecialFiles, AnOutputFifoGivesItsReaderEverything)
{
    ScratchDir scratch;
    write_file(scratch / "in.txt", "\"A\",1,\"open\r\n\"B\",2,\"shut\"\r\n");
    ASSERT_EQ(::mkfifo((scratch / "p").c_str(), 0666), 0);
    // The program is started first: its output must wait for the reader, whenever that comes.
    RunResult result = run_bash(
        scratch, "sealline", "\"$T\" in.txt p & sleep 0.3; timeout 10 cat p > got; wait $!; echo \"status $?\"");
    EXPECT_FALSE(result.timed_out);
    EXPECT_EQ(result.output, "status 0\n");
    EXPECT_EQ(result.errors, "");
    EXPECT_EQ(read_file(scratch / "got"), "\"A\",1,\"open\"\r\n\"B\",2,\"shut\"\r\n");
}

TEST(SpecialFiles, StandardOutputByNameEndsWhenItsReaderDoes)
{
    ScratchDir scratch;
    std::string lines;
    for (int i = 0; i < 200000; ++i)
        lines += "\"A\",1,\"open\r\n";
    write_file(scratch / "big.txt", lines);
    // Holding a read end of its own pipe, the program would wait for room that never comes,
    // until timeout ends it with 124.
    RunResult result
        = run_bash(scratch, "sealline", "timeout 20 \"$T\" big.txt /dev/stdout | head -c 10; echo \" ${PIPESTATUS[0]}\"");
    EXPECT_FALSE(result.timed_out);
    EXPECT_TRUE(result.output.starts_with("\"A\",1,\"ope ")) << escaped(result.output);
    EXPECT_NE(result.output, "\"A\",1,\"ope 124\n");
}

TEST(SpecialFiles, AnOutputWritableButNotReadableIsWritten)
{
    struct Row {
        std::string tool;
        std::vector<std::string> arguments;
        std::string console;
        std::string output;
        std::string expected;
    };
    std::string records;
    common::BBSREC record;
    record.FILENAME.assign("\"A       .ZIP\"");
    record.DESC.assign("\"about A\"");
    append_record(records, record);
    Row const rows[] = {
        { "sealline", { "in.txt", "out.txt" }, "", "out.txt", "\"A.ZIP\",\"about A\"\r\n" },
        { "recflip", {}, "1\r\n", "bbs.rnd", records },
    };
    for (auto const& row : rows) {
        SCOPED_TRACE(row.tool);
        ScratchDir scratch;
        fs::permissions(scratch.path(), fs::perms(0777));
        write_file(scratch / "in.txt", "\"A.ZIP\",\"about A\"\r\n");
        write_file(scratch / "bbs.seq", "\"A       .ZIP\",\"about A\"\r\n");
        write_file(scratch / row.output, "old bytes, longer than what replaces them\r\n");
        give_to_nobody(scratch / row.output);
        fs::permissions(scratch / row.output, fs::perms(0200));
        RunOptions options;
        options.program = tool_path(row.tool);
        options.arguments = row.arguments;
        options.standard_input = row.console;
        options.directory = scratch.path();
        options.as_unprivileged_user = true;
        RunResult result = run_program(options);
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.errors, "");
        EXPECT_TRUE(read_file(scratch / row.output) == row.expected) << escaped(read_file(scratch / row.output));
    }
}

TEST(SpecialFiles, ARecordFileThatIsNoFileOnDiskIsRefused)
{
    struct Row {
        std::string title;
        std::string tool;
        std::string line;
        std::string console;
        int status;
        std::string report; // the end of standard output for the merger, else standard error
        std::string errors {}; // the merger's standard error
    };
    std::string const merge = "\"$T\" idx.rnd bbs.rnd out.rnd";
    Row const rows[] = {
        { "index from a pipe", "tagmerge", "exec \"$T\" <(cat idx.rnd) bbs.rnd out.rnd", "B\r\n", 5,
            "Runtime error 005 at 0002:0001.\r\n", "tagmerge: cannot open /dev/fd/63: not a regular file\n" },
        { "index from a pipe", "tagmerg8", "exec \"$T\" <(cat idx.rnd) bbs.rnd out.rnd", "B\r\n", 5,
            "Runtime error 005 at 0002:0001.\r\n", "tagmerg8: cannot open /dev/fd/63: not a regular file\n" },
        { "index on /dev/zero", "tagmerge", "exec \"$T\" /dev/zero bbs.rnd out.rnd", "B\r\n", 5,
            "Runtime error 005 at 0002:0001.\r\n", "tagmerge: cannot open /dev/zero: not a regular file\n" },
        { "list on /dev/zero", "tagmerge", "exec \"$T\" idx.rnd /dev/zero out.rnd", "B\r\n", 5,
            "Runtime error 005 at 0002:0002.\r\n", "tagmerge: cannot open /dev/zero: not a regular file\n" },
        { "records to text from /dev/zero", "recflip", "ln -s /dev/zero out.rnd && exec \"$T\"", "3\r\n", 1,
            "recflip: cannot open out.rnd: not a regular file\n" },
        // A file of /proc says it holds nothing and gives bytes all the same.
        { "records to text from a file of /proc", "recflip", "ln -s /proc/self/status out.rnd && exec \"$T\"",
            "3\r\n", 1, "recflip: cannot open out.rnd: not a regular file\n" },
        { "index from a file of /proc", "tagmerge", "exec \"$T\" /proc/self/status bbs.rnd out.rnd", "B\r\n", 5,
            "Runtime error 005 at 0002:0001.\r\n", "tagmerge: cannot open /proc/self/status: not a regular file\n" },
        // One that says it holds nothing and fails to read (the unmapped first page of
        // the process's memory) is a failure, not an empty file.
        { "records to text from a file of /proc that fails", "recflip", "ln -s /proc/self/mem out.rnd && exec \"$T\"",
            "3\r\n", 1, "recflip: cannot open out.rnd: Input/output error\n" },
        { "index from a file of /proc that fails", "tagmerge", "exec \"$T\" /proc/self/mem bbs.rnd out.rnd", "B\r\n",
            162, "Runtime error 162 at 0002:0001.\r\n", "tagmerge: cannot open /proc/self/mem: Input/output error\n" },
        // An output FIFO nobody reads is refused at once, not waited for.
        { "output a FIFO", "tagmerge", "mkfifo out.rnd && exec " + merge, "B\r\n", 5,
            "Runtime error 005 at 0002:0004.\r\n", "tagmerge: cannot create out.rnd: not a regular file\n" },
        { "output a FIFO", "recflip", "mkfifo bbs.rnd && exec \"$T\"", "1\r\n", 1,
            "recflip: cannot create bbs.rnd: not a regular file\n" },
        { "output a pipe", "recflip",
            "ln -s /dev/stdout bbs.rnd && echo 1 | \"$T\" | cat > /dev/null; exit ${PIPESTATUS[1]}", "", 1,
            "recflip: cannot create bbs.rnd: not a regular file\n" },
    };
    for (auto const& row : rows) {
        SCOPED_TRACE(row.tool + ": " + row.title);
        ScratchDir scratch;
        write_file(scratch / "idx.rnd", index_records());
        write_file(scratch / "bbs.rnd", list_records());
        write_file(scratch / "bbs.seq", "\"A.ZIP\",\"about A\"\r\n");
        if (row.tool == "recflip")
            fs::remove(scratch / "bbs.rnd");
        RunResult result = run_bash(scratch, row.tool, row.line, row.console);
        EXPECT_FALSE(result.timed_out);
        EXPECT_EQ(result.status, row.status);
        if (row.tool == "recflip") {
            EXPECT_EQ(result.errors, row.report);
        } else {
            EXPECT_EQ(result.errors, row.errors);
            EXPECT_TRUE(result.output.ends_with(row.report)) << escaped(result.output);
            if (row.title != "output a FIFO") {
                EXPECT_FALSE(fs::exists(scratch / "out.rnd"));
            }
        }
        EXPECT_EQ(read_file(scratch / "idx.rnd"), index_records());
    }
}
