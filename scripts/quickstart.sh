#!/usr/bin/env bash
# Installs what the project needs, builds it, and reads the example images.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
if [ -x build/cli/dmread ]; then
    build/cli/dmread examples/
fi
