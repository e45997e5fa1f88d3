#pragma once
// boxindex show CATALOG [WORD]: the catalogue as a table, a file a line (volume, path,
// size, date, the chosen description and where it came from), or only the files whose
// path, name or any description holds WORD (ASCII case ignored).
#include "boxindex/commands.h"

namespace boxindex {

extern CommandSyntax const show_syntax;
int run_show(common::Reporter& report, CommandLine const& line);

}
