/*
 * Prints the console texts of a run, opens its two files and later closes them, handing file
 * failures to the reporter. The constructor sets files_open as its last step, so wrong_arguments
 * stays true until both files are open. Reading lines and finish rely on that having happened.
 */
#include "common/list_conversion.h"

#include "common/list_entry.h"
#include "common/paired_files.h"

namespace common {

namespace {
    constexpr int converter_arguments = 3; // the program, the input, the output
}

ListConversion::ListConversion(ConverterTexts const& texts, int argc, char** argv)
    : report(texts.tool)
{
    // argv[1] and argv[2] are used only behind this test: two words after the program's name make
    // argc 3.
    bool right_count = argc == converter_arguments;
    if (right_count)
        refuse_standard_output_onto_input(report, argv[1], argv[2]);
    write_console_line(texts.banner_line);
    if (!texts.description_after_check)
        write_console_line(texts.description_line);
    if (!right_count) {
        write_console_line(texts.usage_line);
        return;
    }
    if (texts.description_after_check)
        write_console_line(texts.description_line);
    input_name = shown_input_name(argv[1]);
    output_name = shown_output_name(argv[2]);
    open_paired_files(report, BBS, argv[1], OUT, argv[2]);
    files_open = true;
}

void ListConversion::read_line(Line& line) { report.check(BBS.read_line(line), "read", input_name); }

void ListConversion::check_write(Status status) const { report.check(status, "write", output_name); }

void ListConversion::finish()
{
    check_write(write_final_quote(OUT));
    report.check(BBS.close(), "close", input_name);
    // Closing writes out the last buffered text.
    check_write(OUT.close());
}

}
