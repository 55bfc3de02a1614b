#!/usr/bin/env bash
# Builds the program with its tests and runs every test through CTest.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
werror=OFF
if [ "${CI:-}" = "true" ]; then werror=ON; fi
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTORV_TESTS=ON -DTORV_WERROR=$werror >/dev/null
cmake --build build/test
cd build/test
ctest --output-on-failure -j "$(nproc)" --timeout 600
