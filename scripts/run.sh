#!/usr/bin/env bash
# Installs what building and running the program needs when it is missing, builds the program
# and lexorin-mkdat only (no tests), writes a real dictionary beside the program when none is
# there yet, and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh run gui dict
cmake --preset run
# dicttest, and en_dat: en.dat from WordNet and GCIDE beside the program, unless an en.dat is
# there already
cmake --build --preset run
exec build/run/dicttest/dicttest
