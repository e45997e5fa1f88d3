#pragma once
// The date field of slashfix, brought to the form MM-DD-YY.
#include <string>
#include <string_view>

namespace slashfix {

// A date that is exactly a month of 1 or 2 digits, a separator, a day of 1 or 2 digits,
// a separator and a year of 2 or 4 digits, each separator "/" or "-", is written
// MM-DD-YY: month and day with a leading zero where they have one digit, the last two
// digits of the year. No range is checked. Any other text is written unchanged. The
// date is appended to line, which the record is built in.
void append_date_form(std::string& line, std::string_view date);

}
