#!/usr/bin/env bash
# Takes the desktop program's screenshots in docs/ under a virtual X server
# (Debian xvfb), with the pictures in examples/ so that any clone can retake
# them. Paths are given relative to the project, and shown that way.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build build --target dorvane_screenshots
mkdir -p docs
shoot() { xvfb-run -a -s "-screen 0 1280x1024x24" build/app/dorvane_screenshots docs "$@"; }
shoot main examples/url-rotated.png 20 20 200 200
shoot read examples/url-rotated.png
shoot properties examples/url-rotated.png
shoot batch examples/{hello.png,latin1-4bit.bmp,light-on-dark.jpg,rectangle-16x48.png,small-photo.jpg,url-rotated.png}
