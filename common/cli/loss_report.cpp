/*
 * Keeps one tally per declared kind in a vector whose index is the kind's handle, so kinds are
 * only ever appended. tell() walks it in order and skips kinds that met nothing.
 */
#include "common/cli/loss_report.h"

#include "common/cli/report.h"

namespace common {

LossReport::LossReport(std::string_view tool, std::string file)
    : m_tool(tool)
    , m_file(std::move(file))
{
}

std::size_t LossReport::kind(std::string_view text, LossPlace place)
{
    // The text is kept as a view, so its characters must outlive the report.
    m_kinds.push_back({ text, place });
    return m_kinds.size() - 1;
}

void LossReport::tell() const
{
    for (Kind const& counted : m_kinds) {
        if (counted.total == 0)
            continue;
        std::string message = m_file;
        message.append(": ").append(std::to_string(counted.total)).append(" ").append(counted.text);
        message.append(counted.place == LossPlace::line ? " (first at line " : " (first at record ");
        message.append(std::to_string(counted.first)).append(")");
        tell_warning(m_tool, message);
    }
}

void tell_warning(std::string_view tool, std::string_view message)
{
    write_tool_line(tool, std::string("warning: ").append(message));
}

}
