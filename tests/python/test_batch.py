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


def dmread_stderr(collection):
    return subprocess.run([_tool("DMREAD"), "-j", "1", "--json", "--no-progress", "--recursive", str(collection)],
                          capture_output=True).stderr.replace(b"dmread: ", b"")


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
    # dmread's messages about the files, word for word.
    assert result.stderr.replace(b"dorvane.batch: ", b"") == dmread_stderr(collection)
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

        dorvane.batch.run(items, client, lambda i, r: delivered.append((i, r[1])), size=5,
                          progress=kill_halfway)
    assert killed and killed[0][1] < FILES
    assert [i for i, _ in delivered] == list(range(FILES))
    # A file's JSON holds a line for each of its symbols.
    lines = [line for _, json_lines in delivered for line in json_lines.splitlines(keepends=True)]
    assert _without_times(lines) == _without_times(dmread_lines)


def _batch(*args, cwd=None, timeout=120):
    return subprocess.run([sys.executable, "-m", "dorvane.batch", *map(str, args)], capture_output=True,
                          timeout=timeout, cwd=cwd)


def test_outputs_that_would_destroy_a_file_are_refused_before_any_read(collection, tmp_path):
    image = sorted(collection.glob("*.png"))[0]
    before = image.read_bytes()
    notes = tmp_path / "notes.txt"
    notes.write_text("my notes")
    for option, target, words in [("--csv", image, b"one of the images"), ("--json", image, b"one of the images"),
                                  ("--csv", notes, b"not a results file"), ("--json", notes, b"not a JSON lines file")]:
        result = _batch(image, option, target, "--scheduler", "tcp://127.0.0.1:9")
        assert result.returncode == 2, result.stderr
        assert words in result.stderr and len(result.stderr.splitlines()) == 1, result.stderr
    assert image.read_bytes() == before and notes.read_text() == "my notes"


def test_a_wrong_scheduler_fails_with_one_line_and_leaves_the_output(collection, tmp_path):
    out = tmp_path / "old.json"
    out.write_text('{"file": "a.png"}\n')
    result = _batch(sorted(collection.glob("*.png"))[0], "--json", out, "--scheduler", "tcp://127.0.0.1:9",
                    timeout=60)
    assert result.returncode == 2
    assert result.stderr.startswith(b"dorvane.batch: cannot reach the scheduler at tcp://127.0.0.1:9")
    assert len(result.stderr.splitlines()) == 1, result.stderr
    assert out.read_text() == '{"file": "a.png"}\n'


@pytest.fixture(scope="module")
def cluster():
    """One local cluster of two worker processes for the tests that need a running one."""
    from distributed import Client, LocalCluster

    with LocalCluster(n_workers=2, threads_per_worker=1, processes=True, dashboard_address=None,
                      silence_logs=50) as cluster, Client(cluster) as client:
        yield cluster, client


@pytest.mark.filterwarnings("ignore::DeprecationWarning")
def test_client_map_returns_what_a_local_read_returns(cluster):
    import dorvane

    _, client = cluster
    paths = [str(p) for p in EXAMPLE_PICTURES]
    remote = client.gather(client.map(dorvane.read, paths))
    assert remote == [dorvane.read(p) for p in paths]
    assert all(remote) and [r.attempt for r in remote] == [dorvane.read(p).attempt for p in paths]


@pytest.mark.filterwarnings("ignore::DeprecationWarning")
def test_a_worker_without_the_package_is_left_out(cluster, collection, dmread_output, tmp_path):
    scheduler, client = cluster
    environment = {k: v for k, v in os.environ.items() if k not in ("PYTHONPATH", "LD_PRELOAD")}
    lacking = subprocess.Popen([sys.executable, "-m", "distributed.cli.dask_worker", scheduler.scheduler_address,
                                "--nthreads", "1", "--no-nanny", "--no-dashboard"],
                               env=environment, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                               cwd=tmp_path)
    try:
        client.wait_for_workers(3, timeout=60)
        out = tmp_path / "out.json"
        # From another folder with a relative path: workers get absolute ones.
        result = _batch(os.path.relpath(collection, tmp_path), "--recursive", "--json", out,
                        "--scheduler", scheduler.scheduler_address, cwd=tmp_path, timeout=240)
    finally:
        lacking.terminate()
        lacking.wait(30)
    assert result.returncode == 1, result.stderr.decode(errors="replace")[-2000:]
    _, dmread_lines, _ = dmread_output
    records = _without_times(out.read_bytes().splitlines())
    expected = _without_times(dmread_lines)
    prefix = os.path.relpath(collection, tmp_path)
    for record in expected:
        record["file"] = os.path.join(prefix, os.path.relpath(record["file"], collection))
    assert records == expected


@pytest.mark.filterwarnings("ignore::DeprecationWarning")
def test_a_partition_that_fails_everywhere_ends_the_run_with_one_line(cluster):
    import dorvane.batch

    _, client = cluster
    # No absolute path to open: the worker's read raises, on every try.
    with pytest.raises(dorvane.batch.RunError, match=r"^broken\.png and the next files could not be read on any "
                                                     r"worker: TypeError"):
        dorvane.batch.run([(b"broken.png", None, "")], client, lambda i, r: None)
