#!/usr/bin/env bash
# Builds the suite and runs every test.
source "$(dirname "$0")/setup.sh"
suite_need_packages
suite_build
cd "$SUITE_BUILD_DIR"
ctest --output-on-failure -j"$(nproc)"
