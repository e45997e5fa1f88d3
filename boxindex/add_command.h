#pragma once
// boxindex add CATALOG IMAGE|FOLDER...: catalogues each image or folder in a transaction
// of its own. One whose content the catalogue holds already is left as it is (--replace
// takes the new scan); one that cannot be read is reported and the rest go on.
#include "boxindex/commands.h"

namespace boxindex {

extern CommandSyntax const add_syntax;
int run_add(common::Reporter& report, CommandLine const& line);

}
