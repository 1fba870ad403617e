#!/usr/bin/env bash
# Takes the desktop program's screenshots in docs/ under a virtual X server
# (Debian xvfb). Images are read in place from the shared corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
corpus=${DORVANE_SHARED_DIR:-../shared}/corpus
cmake --build build --target dorvane_screenshots
mkdir -p docs
shoot() { xvfb-run -a -s "-screen 0 1280x1024x24" build/app/dorvane_screenshots docs "$@"; }
shoot main "$corpus/datamatrix-2/01.png" 40 40 200 200
shoot read "$corpus/datamatrix-2/01.png"
shoot batch "$corpus"/datamatrix-2/{11,12,01,02,03,04,10}.png
