#!/usr/bin/env bash
# Fails when an #include points up or sideways between the layers. The folders are the layers,
# bottom up: cp850, drives, console (its backends above its core, each backend on its own, and
# the choice among them, in console/backends/ itself, above them all), dos, common, then the
# programs (campo-dos among them), which never include one another, and above them the page that
# runs them all (web). Tools, tests, benchmarks and fuzz targets stand above everything and are
# not checked.
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

# The layer of a path, as "rank name": a file may include its own layer and lower ranks.
layer_of() {
  case "$1" in
    cp850/*) echo "0 cp850" ;;
    drives/*) echo "1 drives" ;;
    console/backends/*/*) local rest=${1#console/backends/}; echo "3 backend:${rest%%/*}" ;;
    console/backends/*) echo "4 backend-choice" ;;
    console/*) echo "2 console" ;;
    dos/*) echo "5 dos" ;;
    common/*) echo "6 common" ;;
    menu/* | shell/* | presentation/* | prompt/*) echo "7 ${1%%/*}" ;;
    web/*) echo "8 web" ;;
    *) echo "" ;;
  esac
}

failures=0
while IFS= read -r file; do
  read -r rank name <<<"$(layer_of "$file")"
  while IFS=: read -r line target; do
    read -r target_rank target_name <<<"$(layer_of "$target")"
    [[ -z "$target_name" || "$target_name" == "$name" ]] && continue
    if ((target_rank >= rank)); then
      echo "$file:$line: includes $target ($target_name is not below $name)"
      failures=$((failures + 1))
    fi
  done < <(grep -n '^#include "' "$file" | sed -E 's/^([0-9]+):#include "([^"]+)".*/\1:\2/')
done < <(find cp850 drives console dos common menu shell presentation prompt web -name '*.h' -o -name '*.cpp' | sort)

if ((failures > 0)); then
  echo "$failures include(s) point up or sideways" >&2
  exit 1
fi
echo "every include points down"
