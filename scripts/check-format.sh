#!/usr/bin/env bash
# Fails when a C++ source of ours differs from what clang-format makes of it.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
git ls-files -z -- '*.h' '*.cpp' ':!:tests/boundary/fixture/*' | xargs -0 -r clang-format --dry-run --Werror
