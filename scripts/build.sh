#!/usr/bin/env bash
# Configures and builds one variant of the tree: plain (default), asan, tsan or fuzz.
# Usage: scripts/build.sh [variant] [cmake --build arguments...]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
variant=${1:-plain}
shift || true

case "$variant" in
plain) args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo) ;;
asan) args=(-DCMAKE_BUILD_TYPE=Debug -DCOMDLG_SANITIZE=address) ;;
tsan) args=(-DCMAKE_BUILD_TYPE=Debug -DCOMDLG_SANITIZE=thread) ;;
fuzz) args=(-DCMAKE_BUILD_TYPE=Debug -DCOMDLG_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang) ;;
*)
    echo "unknown variant: $variant" >&2
    exit 2
    ;;
esac

build="$top/build/$variant"
cmake -S "$top" -B "$build" -G Ninja "${args[@]}" >/dev/null
cmake --build "$build" "$@"
