#pragma once
// boxindex lists CATALOG LIST...: adds BBS file lists, each in a transaction of its own:
// the layout told by the layouts library's detector (or named with --layout), each entry
// kept with its line, name field and description. --volumes limits a list to the volumes
// whose name matches a pattern, --category gives its entries a category. A list whose
// content the catalogue holds already is left as it is.
#include "boxindex/commands.h"

namespace boxindex {

extern CommandSyntax const lists_syntax;
int run_lists(common::Reporter& report, CommandLine const& line);

}
