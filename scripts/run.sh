#!/usr/bin/env bash
# Installs what is missing, builds the program, writes a real dictionary beside it when none is
# there yet, and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh build gui dict
cmake --preset default
cmake --build --preset default
# en.dat from WordNet and GCIDE beside the program, unless an en.dat is there already
cmake --build --preset default --target en_dat
exec build/default/dicttest/dicttest
