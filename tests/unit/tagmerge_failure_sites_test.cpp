// The merger's places of failure, declared once in tagmerge/failure_sites.h, are the
// places its manual page lists under Locations, no more and no fewer, and no two share
// a location.
#include "tagmerge/failure_sites.h"

#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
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
    std::set<std::string> listed;
    std::regex const row("^([0-9A-F]{4}:[0-9A-F]{4})\t(.*)$");
    for (std::string line; std::getline(page, line);) {
        std::smatch match;
        if (std::regex_match(line, match, row) && match[2].str().find("used") == std::string::npos)
            listed.insert(match[1]);
    }
    EXPECT_EQ(declared, listed);
}
