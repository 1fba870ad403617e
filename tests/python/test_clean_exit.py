"""The module reads from any thread and process and the interpreter exits
cleanly afterwards: nothing of Qt (whose image plugins crashed at exit after
reads from other threads) is loaded, and no thread-bound state outlives the
interpreter."""

import os
import subprocess
import sys

import pytest

from conftest import EXAMPLE_PICTURES

# Reads files (Pillow decodes them), arrays and Pillow images from four
# threads and from a pool of processes, then leaves without joining anything
# more than the pools themselves do.
SCRIPT = r"""
import concurrent.futures, sys
import numpy
from PIL import Image
import dorvane

paths = sys.argv[1:]
arrays = [numpy.asarray(Image.open(p).convert("L")) for p in paths]
def work(i):
    kind = i % 3
    source = paths[i % len(paths)]
    picture = source if kind == 0 else arrays[i % len(arrays)] if kind == 1 else Image.open(source)
    return [s.text for s in dorvane.read(picture, effort=0)]
with concurrent.futures.ThreadPoolExecutor(4) as pool:
    threads = list(pool.map(work, range(12)))
with concurrent.futures.ProcessPoolExecutor(2) as pool:
    processes = list(pool.map(dorvane.read, paths))
assert all(threads), threads
assert [[s.text for s in r] for r in processes] == threads[: len(paths)], (processes, threads)
print(len(threads), sum(len(r) for r in processes))
"""


def test_reads_from_threads_and_processes_then_exits_cleanly_twenty_times(tmp_path):
    script = tmp_path / "reads.py"
    script.write_text(SCRIPT)
    paths = [str(p) for p in EXAMPLE_PICTURES[:3]]
    for run in range(20):
        result = subprocess.run([sys.executable, str(script), *paths], capture_output=True, timeout=120)
        assert result.returncode == 0, (run, result.stderr.decode(errors="replace")[-2000:])
        assert result.stdout.split()[0] == b"12"


def test_the_extension_links_no_qt():
    import dorvane._dorvane as extension

    if os.environ.get("LD_PRELOAD"):
        pytest.skip("the sanitizer runtimes are preloaded: ldd would list them, not the extension's own needs")
    listing = subprocess.run(["ldd", extension.__file__], capture_output=True, check=True).stdout.decode()
    libraries = [line.split()[0] for line in listing.splitlines() if line.strip()]
    assert libraries, listing
    assert not [name for name in libraries if "Qt" in name or "X11" in name or "EGL" in name or "GL" in name], listing
