#!/usr/bin/env bash
# Installs every Debian 12 package that the build, the tests, the benchmarks
# and the comparisons need. Run as root (or through sudo).
set -euo pipefail
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
$SUDO apt-get install -y --no-install-recommends \
    build-essential cmake ninja-build pkg-config ca-certificates \
    googletest libgtest-dev libgmock-dev libbenchmark-dev \
    qt6-base-dev qt6-image-formats-plugins libgl-dev \
    libcli11-dev nlohmann-json3-dev \
    libzint-dev zxing-cpp-tools libzxing-dev dmtx-utils libdmtx-dev \
    python3 python3-dev pybind11-dev python3-numpy python3-pil python3-pytest \
    python3-setuptools python3-pip python3-venv \
    python3-dask python3-distributed \
    xvfb xauth \
    clang libclang-rt-14-dev
