#!/usr/bin/env bash
# clang-tidy over the sources of the native build. Only the files this
# platform builds have compile commands, so those are the ones checked.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t built < <(python3 -c '
import json, os
for e in json.load(open("build/default/compile_commands.json")):
    path = os.path.relpath(os.path.join(e["directory"], e["file"]))
    if not path.startswith("build/"):
        print(path)
' | sort -u)
clang-tidy -p build/default --quiet "${built[@]}"
