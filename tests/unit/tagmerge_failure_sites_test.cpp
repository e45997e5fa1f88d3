// The merger's places of failure, declared once in tagmerge/failure_sites.h, are the
// places its manual page lists under Locations, no more and no fewer, and no two share
// a location.
#include "tagmerge/failure_sites.h"

#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

std::string location_of(common::Site where)
{
    char text[16];
    std::snprintf(text, sizeof text, "%04X:%04X", static_cast<unsigned>(where.segment),
        static_cast<unsigned>(where.offset));
    return text;
}

}

TEST(TagmergeFailureSites, AreTheLocationsOfTheManualPage)
{
    std::set<std::string> declared;
    for (tagmerge::FailureSite const* place : tagmerge::site::all)
        EXPECT_TRUE(declared.insert(location_of(place->where)).second) << location_of(place->where);

    std::ifstream page(std::string(SUITE_SOURCE_DIR) + "/tagmerge/tagmerge.1");
    ASSERT_TRUE(page) << "tagmerge.1 not found";
    // The table's rows: SSSS:OOOO, a tab, what the place does ("no longer used" or "not
    // used" for a place that is gone).
    std::set<std::string> listed;
    for (std::string line; std::getline(page, line);) {
        bool const is_row = line.size() > 10 && line[4] == ':' && line[9] == '\t'
            && line.find_first_not_of("0123456789ABCDEF:") == 9;
        if (is_row && line.find("used", 10) == std::string::npos)
            listed.insert(line.substr(0, 9));
    }
    EXPECT_EQ(declared, listed);
}
