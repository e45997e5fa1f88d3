#!/usr/bin/env bash
# Builds the suite's programs and runs its main job on the example that the repository
# ships: a box of two diskette images and a BBS file list, merged into one index. Says
# what it does at each stage, so a first build is never a long silence.
source "$(dirname "$0")/setup.sh"
suite_need_packages
echo "== configuring the build in $SUITE_BUILD_DIR"
suite_configure
programs=$(suite_programs)
echo "== building $(wc -w <<< "$programs") programs into $SUITE_BUILD_DIR/bin/"
suite_build_programs
work="$SUITE_BUILD_DIR/example-run"
echo "== running the flow of examples/run-flow.sh in $work"
rm -rf "$work"
cp -R "$SUITE_ROOT/examples" "$work"
rm -rf "$work/expected"
cd "$work"
PATH="$SUITE_BUILD_DIR/bin:$PATH" ./run-flow.sh
echo
echo "== the same box through boxindex (examples/run-boxindex.sh): one catalogue of the images and the list"
PATH="$SUITE_BUILD_DIR/bin:$PATH" ./run-boxindex.sh
