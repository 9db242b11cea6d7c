#!/bin/sh
# The trend window's module takes the program's own symbols: every one of them that it needs must
# be exported by co2tool, or opening the window fails in the shipped program.
#   trend_module_symbols.sh CO2TOOL MODULE
set -eu
missing=$(nm -D --undefined-only "$2" | awk '{print $2}' | grep '^_Z[A-Z]*N3co2' | while read -r symbol; do
      nm -D --defined-only "$1" | awk '{print $3}' | grep -qx "$symbol" || echo "$symbol"
    done)
if [ -n "$missing" ]; then
  echo "co2tool does not export what $2 needs:" >&2
  echo "$missing" | c++filt >&2
  exit 1
fi
