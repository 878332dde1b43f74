#!/usr/bin/env bash
# Installs what is needed, builds the tool and starts it.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
"$top/scripts/build.sh" plain --target ComDlg
exec "$top/build/plain/app/ComDlg" "$@"
