#!/usr/bin/env bash
# Remakes the sample images and their expected texts in examples/ (needs the
# libzint-dev package, which scripts/install-deps.sh installs).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja >/dev/null
cmake --build build --target make_examples
build/examples/generate/make_examples examples
