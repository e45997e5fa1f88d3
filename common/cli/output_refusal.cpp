/*
 * Decides by file identity, not by name, whether an output is one of a run's files. Named outputs
 * and standard output both come down to first_input_that_is, which gives the first cause it finds
 * or nothing. The output_onto_input and standard_output_onto_input forms return that cause, and
 * the refuse forms pass it to the reporter, which ends the run.
 */
#include "common/cli/output_refusal.h"

#include "common/cli/shown_name.h"
#include "platform/file_identity.h"

namespace common {

namespace {

    // A standard stream counts only as a regular file: a terminal or a pipe on both
    // streams is the same device, not a file that could be overwritten.
    std::optional<platform::FileIdentity> regular_stream(int descriptor)
    {
        auto identity = platform::identity_of_stream(descriptor);
        if (identity && !identity->regular)
            return std::nullopt;
        return identity;
    }

    std::optional<platform::FileIdentity> identity_of_file(RunFile const& file)
    {
        // The kind is compared by its text with the default of RunFile, so an unnamed file stands
        // for descriptor 0 only when its kind is "input"; with another kind it has no identity and
        // is passed over.
        if (file.name.empty())
            return file.kind == RunFile {}.kind ? regular_stream(0) : std::nullopt;
        return platform::identity_of_name(std::string(file.name));
    }

    // Gives the words a cause ends in: the name a.img with the kind "listing" reads "the listing
    // file a.img".
    std::string described(RunFile const& file)
    {
        if (file.name.empty())
            return "the file of standard input";
        std::string text = "the ";
        return text.append(file.kind).append(" file ").append(shown_name(file.name));
    }

    std::optional<std::string> first_input_that_is(
        std::optional<platform::FileIdentity> const& output, std::span<RunFile const> inputs)
    {
        // An output without an identity, such as standard output on a terminal, cannot be one of
        // the inputs.
        if (!output)
            return std::nullopt;
        for (RunFile const& input : inputs) {
            auto identity = identity_of_file(input);
            if (!identity)
                continue;
            // This is tested inside the loop because it matters only once some input has an
            // identity: with none, there is nothing the output could be. It comes before the
            // comparison, which needs both identities.
            if (output->unidentified())
                return "its identity could not be read";
            if (identity->unidentified())
                return "the identity of " + described(input) + " could not be read";
            if (identity->same_file_as(*output))
                return "it is " + described(input);
        }
        return std::nullopt;
    }

    std::optional<std::string> output_onto(std::string_view output_name, std::span<RunFile const> inputs)
    {
        if (output_name.empty())
            return std::nullopt;
        return first_input_that_is(platform::identity_of_name(std::string(output_name)), inputs);
    }

    // The span points into the list's own array, which lasts only as long as the caller's list, so
    // it may be passed down but not stored.
    std::span<RunFile const> all_of(std::initializer_list<RunFile> inputs) { return { inputs.begin(), inputs.size() }; }

}

std::optional<std::string> output_onto_input(std::string_view output_name, std::initializer_list<RunFile> inputs)
{
    return output_onto(output_name, all_of(inputs));
}

std::optional<std::string> standard_output_onto_input(std::initializer_list<RunFile> inputs)
{
    return first_input_that_is(regular_stream(1), all_of(inputs));
}

// True also for a regular file that is none of the run's inputs, as no comparison is made.
bool standard_output_is_a_file() { return regular_stream(1).has_value(); }

void refuse_standard_output_onto_input(Reporter const& report, std::initializer_list<RunFile> inputs)
{
    refuse_standard_output_onto_input(report, all_of(inputs));
}

void refuse_output_onto_input(
    Reporter const& report, std::string_view output_name, std::initializer_list<RunFile> inputs)
{
    refuse_output_onto_input(report, output_name, all_of(inputs));
}

void refuse_standard_output_onto_input(Reporter const& report, std::span<RunFile const> inputs)
{
    if (auto cause = first_input_that_is(regular_stream(1), inputs))
        report.fail("write", "standard output", *cause);
}

void refuse_output_onto_input(Reporter const& report, std::string_view output_name, std::span<RunFile const> inputs)
{
    if (auto cause = output_onto(output_name, inputs))
        report.fail("create", shown_name(output_name), *cause);
}

}
