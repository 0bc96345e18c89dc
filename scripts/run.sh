#!/usr/bin/env bash
# Installs what is missing, builds the program, writes a real dictionary beside it when none is
# there yet, and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh build gui dict
cmake --preset default
cmake --build --preset default
exec build/default/dicttest/dicttest
