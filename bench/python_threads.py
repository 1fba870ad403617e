#!/usr/bin/python3
"""Times dorvane.read on 200 pictures with one thread and with two threads
(the read runs without the GIL) and checks that both give the same results.

    PYTHONPATH=build/python /usr/bin/python3 bench/python_threads.py [--pictures N] [--threads T]
        [--repeat R] [--effort E]

The pictures are the sample pictures of examples/, turned by different angles
(Pillow, picture grown to fit) and held as numpy arrays in memory, so that
only the reads are timed; then the same with image files (Pillow decodes
them, the read library reads them), as dorvane.read(path) and the batch run
read them. Prints the wall time of each way, the speed-up and the reads per
second per core; asserts nothing about speed.
"""

import argparse
import concurrent.futures
import os
import statistics
import sys
import time
from pathlib import Path

import numpy
from PIL import Image

import dorvane

EXAMPLES = Path(__file__).resolve().parents[1] / "examples"


def pictures(count):
    sources = sorted(p for p in EXAMPLES.iterdir() if p.suffix in (".png", ".jpg", ".bmp"))
    grey = [Image.open(p).convert("L") for p in sources]
    out = []
    for i in range(count):
        image = grey[i % len(grey)]
        corner = image.getpixel((0, 0))
        turned = image.rotate(13 * i % 360, resample=Image.Resampling.BILINEAR, expand=True, fillcolor=corner)
        out.append(numpy.asarray(turned))
    return out


def summary(symbols):
    return [(s.text, s.size, s.corners) for s in symbols]


def timed(read_all, repeat):
    """Median wall time, median process CPU time (above the wall time when
    threads ran side by side) and the results of the last run."""
    walls, cpus = [], []
    results = None
    for _ in range(repeat):
        start, cpu = time.perf_counter(), time.process_time()
        results = read_all()
        walls.append(time.perf_counter() - start)
        cpus.append(time.process_time() - cpu)
    return statistics.median(walls), statistics.median(cpus), results


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--pictures", type=int, default=200)
    parser.add_argument("--threads", type=int, default=2)
    parser.add_argument("--repeat", type=int, default=3)
    parser.add_argument("--effort", type=int, default=2)
    args = parser.parse_args()

    batch = pictures(args.pictures)
    megapixels = sum(p.size for p in batch) / 1e6

    def read(p):
        # No time limit, so that the results do not depend on how busy the machine is.
        return summary(dorvane.read(p, effort=args.effort, timeout=0))

    one, one_cpu, alone = timed(lambda: [read(p) for p in batch], args.repeat)
    with concurrent.futures.ThreadPoolExecutor(args.threads) as pool:
        many, many_cpu, together = timed(lambda: list(pool.map(read, batch)), args.repeat)
    # Files as the batch run reads them: loading included, dmread's settings.
    from dorvane import batch as dorvane_batch

    files = dorvane_batch.expand([str(EXAMPLES)]) * (args.pictures // 6 + 1)
    files = files[: args.pictures]
    file_time, _, _ = timed(lambda: dorvane_batch.read_partition(files, True, {}, True), args.repeat)
    paths = [absolute for _, absolute, _ in files]
    path_one, _, path_alone = timed(lambda: [summary(dorvane.read(p, timeout=0)) for p in paths], args.repeat)
    with concurrent.futures.ThreadPoolExecutor(args.threads) as pool:
        path_many, _, path_together = timed(
            lambda: list(pool.map(lambda p: summary(dorvane.read(p, timeout=0)), paths)), args.repeat)

    cores = len(os.sched_getaffinity(0))
    read_count = sum(1 for r in alone if r)
    print(f"{args.pictures} pictures, {megapixels:.1f} megapixels, {read_count} read, effort {args.effort}, "
          f"{cores} cores, median of {args.repeat}")
    print(f"1 thread : {one:8.3f} s wall {one_cpu:8.3f} s CPU  {args.pictures / one:8.1f} pictures/s  "
          f"{1000 * one / args.pictures:6.2f} ms each")
    print(f"{args.threads} threads: {many:8.3f} s wall {many_cpu:8.3f} s CPU  {args.pictures / many:8.1f} pictures/s  "
          f"speed-up {one / many:.2f}")
    print(f"per core (one thread): {args.pictures / one:.1f} pictures/s, {megapixels / one:.1f} megapixels/s")
    print(f"files of examples/ loaded and read as the batch run does, one thread: "
          f"{len(files) / file_time:.1f} files/s")
    print(f"files by path, 1 thread : {path_one:8.3f} s wall  {len(paths) / path_one:8.1f} files/s")
    print(f"files by path, {args.threads} threads: {path_many:8.3f} s wall  {len(paths) / path_many:8.1f} files/s  "
          f"speed-up {path_one / path_many:.2f}")
    if together != alone or path_together != path_alone:
        print("DIFFERENT RESULTS on several threads", file=sys.stderr)
        return 1
    print("results identical")
    return 0


if __name__ == "__main__":
    sys.exit(main())
