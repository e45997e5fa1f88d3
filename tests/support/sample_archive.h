#pragma once
// The archive the member readers' tests list: a text, its description file and a manual
// large enough to be compressed, with the rule that keeps the description's bytes.
#include "boxindex/archive_listing.h"
#include "tests/support/archive_fixtures.h"

#include <string>
#include <string_view>
#include <vector>

namespace suite_test {

// manual_path is where the manual stands in the archive.
inline std::vector<File> sample_archive_files(std::string const& manual_path)
{
    return {
        { "README.TXT", "Read me first.\r\n" },
        { "FILE_ID.DIZ", "A sample program\r\n\x1a" },
        { manual_path, std::string(50000, 'm') + "end" },
    };
}

inline boxindex::MemberKept const keep_diz = [](std::string_view path) { return path == "FILE_ID.DIZ"; };

}
