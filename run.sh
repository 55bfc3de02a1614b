#!/usr/bin/env bash
# Builds the program in Release, lays out its program folder and starts it.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTORV_TESTS=OFF >/dev/null
cmake --build build/release
exec ./build/release/programa/torv "$@"
