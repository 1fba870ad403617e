#!/usr/bin/env bash
# Installs what the project needs, builds it, and reads the sample images in
# examples/, printing each file name and its decoded text.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
echo
echo "Reading the sample images in examples/ with build/cli/dmread:"
build/cli/dmread --try-harder --no-progress examples/
