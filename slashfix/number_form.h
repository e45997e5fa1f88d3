#pragma once
// A number written in plain positional form.
#include <string>

namespace slashfix {

// The shortest digits that read back to the same double, written without exponent and
// without blanks: "-" before a negative value (a negative zero is "-0"), no trailing
// zeros in the fraction, no point for a whole value. 1e21 is 1 and 21 zeros, 2.5e-3 is
// 0.0025. A value that is not finite is written as the library writes it.
std::string positional_form(double value);

}
