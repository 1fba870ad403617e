#!/usr/bin/env bash
# Installs a build into a temporary prefix and builds the consumer project in
# examples/cpp against it, once through find_package(Dorvane) and once through
# pkg-config; both must read examples/hello.png.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake --install "$build" --prefix "$work/prefix" > /dev/null
cmake -S examples/cpp -B "$work/consumer" -G Ninja -DCMAKE_PREFIX_PATH="$work/prefix" > /dev/null
cmake --build "$work/consumer" > /dev/null
expected="Hello, Dorvane! at (28, 135)"
got=$("$work/consumer/read_image" examples/hello.png)
[ "$got" = "$expected" ] || { echo "find_package consumer read: '$got', expected '$expected'" >&2; exit 1; }

pcdir=$(dirname "$(find "$work/prefix" -name dorvane.pc)")
flags=$(PKG_CONFIG_PATH="$pcdir" pkg-config --cflags --libs dorvane Qt6Gui)
# shellcheck disable=SC2086
g++ -fPIC -o "$work/read_image_pc" examples/cpp/read_image.cpp $flags
got=$("$work/read_image_pc" examples/hello.png)
[ "$got" = "$expected" ] || { echo "pkg-config consumer read: '$got', expected '$expected'" >&2; exit 1; }
echo "The installed package builds examples/cpp (CMake and pkg-config) and reads examples/hello.png."
