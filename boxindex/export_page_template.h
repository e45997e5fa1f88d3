#pragma once
// The page template export_page.html, compiled into the program, so the program needs
// no file beside it. Places to fill are marked {{title}}, {{totals}} and {{volumes}}.
#include <string_view>

namespace boxindex {

extern std::string_view const export_page_template;

}
