#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh build gui dict e2e
cmake --preset default
cmake --build --preset default
ctest --preset default
scripts/robust.sh
