// labelrun: walks a box of diskettes. It asks once for a volume label prefix and a
// starting number, then for each diskette in turn waits for Enter and runs the user's
// command a with the volume name: the prefix followed by the running number.
#include "common/cli/loss_report.h"
#include "common/cli/output_refusal.h"
#include "common/cli/program_help.h"
#include "common/cli/report.h"
#include "common/formats/text_ops.h"
#include "common/io/error_code.h"
#include "common/io/text_stream.h"
#include "platform/child_process.h"
#include "platform/keyboard_break.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view tool = "labelrun";
constexpr std::string_view prefix_prompt = "enter volume label prefix: ";
constexpr std::string_view number_prompt = "enter starting volume number: ";
constexpr std::string_view continue_line = "hit ENTER to continue; enter Ctrl-C to quit";
constexpr std::string_view console_name = "standard input";
constexpr std::string_view command_name = "a";
constexpr std::string_view command_start = "/C a ";
constexpr std::array<std::string_view, 1> help_lines = { "command syntax: LABELRUN" };

// Only the low 16 bits of the answer count, taken as a signed value: 32768 is -32768.
std::int16_t low_16_bits(std::int32_t value)
{
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint32_t>(value)));
}

// 32767 is followed by -32768.
std::int16_t next_volume_number(std::int16_t X)
{
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint16_t>(X) + 1u));
}

// Input that has run out ends the run, as a user who stops answering would; a console
// that fails to read is a failure.
bool console_ended(common::TextInput& console, common::Reporter const& report, bool ctrl_z_ends)
{
    int next = console.peek();
    report.check(console.read_status(), "read", console_name);
    return next < 0 || (ctrl_z_ends && next == common::ctrl_z);
}

common::Line diskette_prompt(std::int16_t X)
{
    common::Line prompt = common::join("Insert diskette # ", common::number_to_text(X).view());
    return common::join(prompt.view(), " and hit enter");
}

}

int main(int argc, char** argv)
{
    common::answer_help_or_version({ tool, help_lines }, argc, argv);
    platform::end_on_keyboard_break(); // at a prompt: status 255, nothing printed
    common::Reporter report { tool };
    // The prompts would land in the answers were standard output the file they come from.
    common::refuse_standard_output_onto_input(report, { { "" } });
    common::TextInput console;
    report.check(console.open_console(), "open", console_name);
    common::Line PR;
    common::Line Z;

    common::write_console_text(report, prefix_prompt);
    if (console_ended(console, report, false))
        return 0;
    report.check(console.read_line(PR), "read", console_name);
    // The command line cannot hold a NUL byte: it would cut every command at the prefix.
    if (PR.view().find('\0') != std::string_view::npos)
        report.fail("the volume label prefix holds a NUL byte");

    common::write_console_text(report, number_prompt);
    common::TextInput::Number answer = console.read_number();
    if (answer.input_ended) {
        report.check(answer.status, "read", console_name);
        return 0;
    }
    if (answer.status.code == common::error::invalid_numeric_format && answer.status.os_error == 0)
        report.fail("the starting volume number is not a number");
    report.check(answer.status, "read", console_name);
    report.check(console.skip_to_line_end(), "read", console_name);
    std::int16_t X = low_16_bits(answer.value);

    common::write_console_line(report, continue_line);
    common::write_console_line(report, "");
    bool first_command = true;
    bool number_cut_told = false;
    for (;;) {
        common::write_console_text(report, diskette_prompt(X).view());
        if (console_ended(console, report, true))
            return 0;
        // Whatever is typed before the Enter is dropped with it; a last line without a
        // line end still counts as an Enter.
        report.check(console.skip_to_line_end(), "read", console_name);
        Z.assign(common::number_to_text(X).view());
        common::Line command = common::join(common::join(command_start, PR.view()).view(), Z.view());
        // A number cut from its command would give two diskettes the same name, and the
        // second run would overwrite the first one's output.
        if (!number_cut_told && command_start.size() + PR.length() + Z.length() > command.length()) {
            common::tell_warning(tool,
                "the command of diskette # " + std::string(Z.view()) + " is cut to 255 bytes, its number with it: the "
                    "volume label prefix is " + std::to_string(PR.length()) + " bytes long");
            number_cut_told = true;
        }
        // A user who put a in this folder means that one; the shell would quietly run
        // another from the search path, or none.
        if (first_command && platform::is_here_but_not_executable(std::string(command_name)))
            common::tell_warning(tool, "./a is not executable; the command is looked up in PATH");
        first_command = false;
        // The command's own failures and its exit status are the user's business; a
        // command that cannot be started at all would leave the diskette unlabelled.
        // The command may read the rest of standard input from where the answers end.
        console.hand_over_unread();
        if (platform::OsError error = platform::run_command_interpreter(command.view()))
            report.fail("start", platform::command_interpreter_name(), platform::error_text(error));
        X = next_volume_number(X);
    }
}
