#!/usr/bin/env bash
# The core folders of SRC name no folder outside the core in an include:
# not the platform's adapters, the window, the command line, the render or the app.
set -euo pipefail
src=$1
core=(base ports doubles language layout melody audio phrases input controls launch)
outside='#include "(platform|window|cli|render|app)/'
status=0
for folder in "${core[@]}"; do
  if grep -rnE "$outside" "$src/$folder"; then status=1; fi
done
if (( status )); then echo "core files above include folders outside the core" >&2; fi
exit $status
