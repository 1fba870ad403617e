"""dorvane.batch on local Dask clusters of two worker processes: the same
lines as dmread -j 1, in the same order, also when a worker is killed
halfway through the run."""

import json
import os
import re
import shutil
import signal
import subprocess
import sys

import numpy
import pytest
from PIL import Image

from conftest import EXAMPLE_PICTURES, render, _tool

FILES = 300


@pytest.fixture(scope="module")
def collection(tmp_path_factory):
    """300 files in a folder and a subfolder: copies of the examples, rendered
    symbols (some pictures with three), pictures without a symbol and files
    that are not pictures."""
    root = tmp_path_factory.mktemp("collection")
    sub = root / "more"
    sub.mkdir()
    drawn = tmp_path_factory.mktemp("drawn")
    sources = list(EXAMPLE_PICTURES)
    for i in range(20):
        pixels, _ = render(drawn / f"{i}.pgm", f"BATCH {i:04d}", module=4 + i % 4, rotate=17 * i,
                           light=(i % 3 == 0), width=150, height=140)
        path = drawn / f"symbol-{i:02d}.png"
        Image.fromarray(pixels).convert("RGB" if i % 2 else "L").save(path)
        sources.append(path)
    tiles = [render(drawn / f"tile-{i}.pgm", f"TILE {i}", module=5, rotate=40 * i, width=160, height=160)[0]
             for i in range(3)]
    path = drawn / "three-symbols.png"
    Image.fromarray(numpy.hstack(tiles)).save(path)
    sources.append(path)
    for i in range(6):   # no symbol: flat, gradient, stripes
        pixels = numpy.full((90, 120), 40 * i, numpy.uint8)
        pixels[:, :: i + 2] = 255 - 40 * i
        path = drawn / f"plain-{i}.png"
        Image.fromarray(pixels).save(path)
        sources.append(path)
    junk = {"notes.png": b"not a picture", "empty.jpg": b"", "cut.png": (EXAMPLE_PICTURES[0].read_bytes()[:200])}
    made = 0
    while made < FILES - len(junk) * 3:
        source = sources[made % len(sources)]
        folder = sub if made % 4 == 3 else root
        shutil.copyfile(source, folder / f"{made:03d}-{source.name}")
        made += 1
    for copy in range(3):
        for name, data in junk.items():
            (root if copy else sub).joinpath(f"junk{copy}-{name}").write_bytes(data)
    (root / "readme.txt").write_text("skipped: not an image file name")
    return root


def _without_times(json_lines):
    """JSON records with the read time left out: the only field that changes
    from one run to the next."""
    records = [json.loads(line) for line in json_lines]
    for record in records:
        record.pop("read_time", None)
    return records


def _csv_without_times(data):
    return re.sub(rb"Read Time , [0-9.]+", b"Read Time , T", data)


@pytest.fixture(scope="module")
def dmread_output(collection, tmp_path_factory):
    csv = tmp_path_factory.mktemp("dmread") / "results.csv"
    result = subprocess.run(
        [_tool("DMREAD"), "-j", "1", "--json", "--no-progress", "--recursive", "--csv", str(csv), str(collection)],
        capture_output=True,
    )
    lines = result.stdout.splitlines(keepends=True)
    # A line for each symbol, and one for each file without a read.
    assert len({json.loads(line)["file"] for line in lines}) == FILES
    assert len(lines) >= FILES
    return result.returncode, lines, csv.read_bytes()


def test_batch_writes_what_dmread_writes(collection, dmread_output, tmp_path):
    code, dmread_lines, dmread_csv = dmread_output
    out, csv = tmp_path / "out.json", tmp_path / "out.csv"
    result = subprocess.run(
        [sys.executable, "-m", "dorvane.batch", str(collection), "--recursive", "--workers", "2",
         "--json", str(out), "--csv", str(csv)],
        capture_output=True,
        timeout=240,
    )
    assert result.returncode == code == 1, result.stderr.decode(errors="replace")
    lines = out.read_bytes().splitlines(keepends=True)
    assert _without_times(lines) == _without_times(dmread_lines)
    assert _csv_without_times(csv.read_bytes()) == _csv_without_times(dmread_csv)
    # Some of each kind, so the comparison covers them all.
    records = _without_times(lines)
    assert sum(r.get("decoded", False) for r in records) > 100
    assert sum("decoded" in r and not r["decoded"] for r in records) > 10
    assert sum("error" in r for r in records) == 9


# Dask's Tornado loop of this Debian release warns about its own start-up.
@pytest.mark.filterwarnings("ignore::DeprecationWarning")
def test_a_worker_killed_halfway_loses_nothing_and_doubles_nothing(collection, dmread_output):
    from distributed import Client, LocalCluster

    import dorvane.batch

    _, dmread_lines, _ = dmread_output
    items = dorvane.batch.expand([str(collection)], recursive=True)
    delivered = []
    killed = []
    with LocalCluster(n_workers=2, threads_per_worker=1, processes=True, dashboard_address=None,
                      silence_logs=50) as cluster, Client(cluster) as client:
        pids = client.run(os.getpid)
        assert len(pids) == 2

        def kill_halfway(done, total):
            if not killed and done >= total // 2:
                victim = sorted(pids.values())[0]
                os.kill(victim, signal.SIGKILL)
                killed.append((victim, done))

        dorvane.batch.run(items, client, lambda i, r: delivered.append((i, r[2])), size=5,
                          progress=kill_halfway)
    assert killed and killed[0][1] < FILES
    assert [i for i, _ in delivered] == list(range(FILES))
    # A file's JSON holds a line for each of its symbols.
    lines = [line for _, json_lines in delivered for line in json_lines.splitlines(keepends=True)]
    assert _without_times(lines) == _without_times(dmread_lines)
