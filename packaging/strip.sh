#!/bin/sh
# The strip that the package's install runs on each program: as Debian's own packaging
# strips programs, the symbols and debug sections go, and the compiler's version notes too.
exec strip --remove-section=.comment --remove-section=.note "$@"
