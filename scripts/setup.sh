# Sourced by the other scripts: installs what the build needs when it is missing, then
# configures and builds the suite into build/ (or the folder named by SUITE_BUILD_DIR).
set -euo pipefail
SUITE_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
SUITE_BUILD_DIR=${SUITE_BUILD_DIR:-$SUITE_ROOT/build}

suite_need_packages() {
  local missing=()
  command -v cmake >/dev/null || missing+=(cmake)
  command -v g++ >/dev/null || missing+=(g++)
  command -v make >/dev/null || missing+=(make)
  [ -f /usr/include/gtest/gtest.h ] || missing+=(libgtest-dev)
  [ -f /usr/include/gmock/gmock.h ] || missing+=(libgmock-dev)
  command -v sqlite3 >/dev/null || missing+=(sqlite3)
  command -v groff >/dev/null || missing+=(groff-base)
  [ -x /usr/bin/time ] || missing+=(time) # the benchmarks' peak memory
  if [ ${#missing[@]} -gt 0 ]; then
    echo "installing: ${missing[*]}"
    if [ "$(id -u)" -eq 0 ]; then
      apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
    else
      sudo apt-get update -qq && sudo DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
    fi
  fi
}

suite_build() {
  cmake -S "$SUITE_ROOT" -B "$SUITE_BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build "$SUITE_BUILD_DIR" -j"$(nproc)" >/dev/null
}
