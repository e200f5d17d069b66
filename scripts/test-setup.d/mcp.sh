#!/usr/bin/env bash
# Installs the MCP client that the qrcon-tui MCP tests drive the program with, at
# the version its lock file pins. Does nothing when that install is already there.
set -euo pipefail
dir="$(cd "$(dirname "$0")/../.." && pwd)/tests/qrcon-tui-mcp/node"
stamp="$dir/node_modules/.installed-from-lock"
if [ -f "$stamp" ] && cmp -s "$dir/package-lock.json" "$stamp"; then
  exit 0
fi
if ! command -v npm >/dev/null 2>&1; then
  echo "mcp setup: npm is missing (scripts/setup.sh installs it)" >&2
  exit 1
fi
(cd "$dir" && npm ci --no-audit --no-fund --loglevel=error)
cp "$dir/package-lock.json" "$stamp"
