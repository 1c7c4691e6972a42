#!/usr/bin/env bash
# Writes the field tables of README.md (between its "fields" markers) from the panel table, by
# `vanesim-cli fields --markdown` of build/ (built first when it is missing). The test
# dist.ReadmeFieldTables keeps them equal to what the program prints.
set -euo pipefail
cd "$(dirname "$0")/.."
cli=${VANESIM_CLI:-build/vanesim-cli}
if [ ! -x "$cli" ]; then
  cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build --target vanesim-cli -j"$(nproc)"
fi
tables=$(mktemp)
trap 'rm -f "$tables"' EXIT
"$cli" fields --markdown > "$tables"
for doc in README.md docs/model.md; do
  [ -f "$doc" ] || continue
  awk -v tables="$tables" '
    /^<!-- fields: / { print; while ((getline line < tables) > 0) print line; skipping = 1; next }
    /^<!-- end of fields -->/ { skipping = 0 }
    !skipping { print }
  ' "$doc" > "$doc.new"
  mv "$doc.new" "$doc"
done
