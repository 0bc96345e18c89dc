#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test; then the Release build and
# the Debian package (scripts/package.sh) and the robustness and Windows checks.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh build gui dict e2e package
cmake --preset default
cmake --build --preset default
ctest --preset default
scripts/package.sh
scripts/robust.sh
