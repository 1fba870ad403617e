"""Reads many image files on a Dask cluster and writes what dmread writes.

    python3 -m dorvane.batch PATH... [--recursive] [--scheduler ADDRESS]
                             [--workers N] [--json OUT] [--csv OUT] [--try-harder]

PATH arguments are files or folders, expanded as dmread expands them. The files
are read in partitions by the cluster's workers, which open them themselves
(every worker must see the same paths, e.g. on shared storage). The output is
dmread's, in input order and with dmread's defaults (effort 2, strict reads,
every symbol of a picture): its text lines on standard output (one per
symbol), or with --json its JSON lines ("-" for standard output; one per
symbol, or one for a file without a read), and with --csv its batch results
file (one line per file, a result per symbol). Without --scheduler a local cluster of N worker processes is started.

A worker that dies mid-run loses nothing: Dask reads its partitions again on
another worker, and every file's result is written exactly once.
"""

from __future__ import annotations

import argparse
import logging
import os
import sys
from typing import BinaryIO, Callable, Dict, List, Optional, Sequence, Tuple

from . import _dorvane

Item = Tuple[bytes, str]          # (path, why there is nothing to read, or "")
# loaded, decoded, JSON lines (one per symbol, or one for a file without a
# read), results file line (a result per symbol), text lines (one per symbol)
Report = Tuple[bool, bool, bytes, bytes, bytes]


def expand(paths: Sequence[str], recursive: bool = False) -> List[Item]:
    """The files dmread reads for these FILE and DIR arguments, in its order."""
    return _dorvane.expand_inputs([os.fsencode(p) for p in paths], recursive)


def read_partition(items: Sequence[Item], prefix: bool, try_harder: bool) -> List[Report]:
    """Reads a partition of files on a worker: a pure function of its input,
    so that a partition read again after a lost worker gives the same lines."""
    return _dorvane.report_files(list(items), prefix, try_harder)


def partition_size(files: int, workers: int) -> int:
    """Files per task: a few tasks per worker for balance, at most 64 files so
    that a lost worker costs little to read again."""
    return max(1, min(64, -(-files // max(1, 4 * workers))))


def run(
    items: Sequence[Item],
    client,
    deliver: Callable[[int, Report], None],
    *,
    try_harder: bool = False,
    size: Optional[int] = None,
    progress: Optional[Callable[[int, int], None]] = None,
) -> None:
    """Reads the items on the client's cluster and hands every file's report
    to deliver(index, report) in input order, each exactly once."""
    from distributed import as_completed

    prefix = len(items) > 1
    if size is None:
        size = partition_size(len(items), max(1, len(client.scheduler_info().get("workers", {}))))
    starts = range(0, len(items), size)
    futures = {
        client.submit(read_partition, list(items[start : start + size]), prefix, try_harder, pure=False): start
        for start in starts
    }
    reports: Dict[int, Report] = {}
    written = 0
    done = 0
    for future, partition in as_completed(futures, with_results=True):
        start = futures.pop(future)
        for offset, report in enumerate(partition):
            reports.setdefault(start + offset, report)
        done += len(partition)
        future.release()
        while written in reports:
            deliver(written, reports.pop(written))
            written += 1
        if progress:
            progress(done, len(items))
    if written != len(items):
        raise RuntimeError(f"{len(items) - written} files were not read")


class Counter:
    """A plain "read N of M" counter on a terminal's standard error."""

    def __init__(self, stream=sys.stderr):
        self.stream = stream
        self.shown = stream.isatty()

    def __call__(self, done: int, total: int) -> None:
        if self.shown:
            self.stream.write(f"\rread {done} of {total}")
            self.stream.flush()

    def clear(self) -> None:
        if self.shown:
            self.stream.write("\r\033[K")
            self.stream.flush()


def _open_output(path: str) -> BinaryIO:
    return sys.stdout.buffer if path == "-" else open(path, "wb")


def _arguments(argv: Optional[Sequence[str]]) -> argparse.Namespace:
    parser = argparse.ArgumentParser(
        prog="python3 -m dorvane.batch",
        description="Reads Data Matrix symbols in many image files on a Dask cluster; "
        "writes what dmread writes, in input order.",
    )
    parser.add_argument("paths", nargs="+", metavar="PATH", help="image files, or folders whose image files are read")
    parser.add_argument("-r", "--recursive", action="store_true", help="read the images in subfolders too")
    parser.add_argument("--scheduler", metavar="ADDRESS", help="a running Dask scheduler (default: a local cluster)")
    parser.add_argument("--workers", type=int, metavar="N", help="worker processes of the local cluster "
                        "(default: one per core)")
    parser.add_argument("--json", metavar="OUT", help="write dmread --json's lines to OUT ('-': standard output)")
    parser.add_argument("--csv", metavar="OUT", help="write dmread --csv's batch results file to OUT")
    parser.add_argument("--try-harder", action="store_true", help="as dmread --try-harder")
    args = parser.parse_args(argv)
    if args.workers is not None and args.workers < 1:
        parser.error("--workers takes 1 or more")
    if args.scheduler and args.workers is not None:
        parser.error("--workers is for the local cluster; a scheduler's cluster has its own workers")
    return args


def main(argv: Optional[Sequence[str]] = None) -> int:
    args = _arguments(argv)
    try:
        json_out = _open_output(args.json) if args.json else None
        csv_out = open(args.csv, "wb") if args.csv else None
    except OSError as error:
        print(f"dorvane.batch: {error.filename}: {error.strerror}", file=sys.stderr)
        return 2
    text_out = sys.stdout.buffer if not json_out else None
    items = expand(args.paths, args.recursive)

    from distributed import Client, LocalCluster

    if args.scheduler:
        client = Client(args.scheduler)
        cluster = None
    else:
        cluster = LocalCluster(
            n_workers=args.workers or os.cpu_count() or 1,
            threads_per_worker=1,
            processes=True,
            dashboard_address=None,
            silence_logs=logging.ERROR,
        )
        client = Client(cluster)

    all_read = True
    counter = Counter()

    def deliver(index: int, report: Report) -> None:
        nonlocal all_read
        loaded, decoded, json_line, csv_line, text_line = report
        all_read = all_read and decoded
        counter.clear()
        if json_out:
            json_out.write(json_line)
            json_out.flush()
        elif text_line:
            text_out.write(text_line)
            text_out.flush()
        if csv_out:
            csv_out.write(csv_line)

    try:
        run(items, client, deliver, try_harder=args.try_harder, progress=counter)
    finally:
        counter.clear()
        client.close()
        if cluster:
            cluster.close()
        for out in (json_out, csv_out):
            if out and out is not sys.stdout.buffer:
                out.close()
    return 0 if all_read else 1


if __name__ == "__main__":
    sys.exit(main())
