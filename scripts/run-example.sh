#!/usr/bin/env bash
# Builds the suite and runs its main job on the example that the repository ships:
# a box of two diskettes and a BBS file list, merged into one index.
source "$(dirname "$0")/setup.sh"
suite_need_packages
suite_build
work="$SUITE_BUILD_DIR/example-run"
rm -rf "$work"
cp -R "$SUITE_ROOT/examples" "$work"
cd "$work"
PATH="$SUITE_BUILD_DIR/bin:$PATH" ./run-flow.sh
echo
echo "(the files of this run are in $work)"
