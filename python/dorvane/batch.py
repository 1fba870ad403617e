"""Reads many image files on a Dask cluster and writes what dmread writes.

    python3 -m dorvane.batch PATH... [--recursive] [--scheduler ADDRESS]
                             [--workers N] [--json OUT] [--csv OUT] [--force]
                             [--try-harder]

PATH arguments are files or folders, listed as dmread lists them (files as
given, a folder's image files sorted by name, subfolders with --recursive).
Workers open the files by their absolute paths (every worker must see the
same paths, e.g. on shared storage). The output is dmread's, in input order
and with dmread's defaults: its text lines on standard output, or with --json
its JSON lines ("-": standard output), and with --csv its batch results file;
the messages about files without a read go to standard error as dmread words
them. Output files are checked before anything is read (never one of the
images, never a file that is not a results file of this kind unless --force)
and written through a temporary file renamed at the end, so a failed run
leaves them as they were.

Workers that cannot import dorvane are left out (the run fails, with one line,
only when no worker can read); a worker that dies mid-run loses nothing: Dask
reads its partitions again elsewhere, and every file's result is written once.

Exit status: 0 every file read, 1 some file without a (verified) read, 2 the
run could not be made (bad arguments, an output refused, no scheduler, no
worker able to read).
"""

from __future__ import annotations

import argparse
import json
import logging
import os
import sys
import time
import warnings
from typing import Callable, Dict, List, Optional, Sequence, Tuple

from . import _dorvane, _inputs

PROGRAM = "dorvane.batch"
CONNECT_SECONDS = 5

# (path as given, absolute path, why there is nothing to read or "")
Item = Tuple[bytes, bytes, str]
# read and verified, JSON lines, results file line, text lines, standard error lines
Report = Tuple[bool, bytes, bytes, bytes, bytes]


class RunError(Exception):
    """The run cannot be made: one line for the user, exit status 2."""


def expand(paths: Sequence, recursive: bool = False) -> List[Item]:
    """The files dmread reads for these FILE and DIR arguments, in its order,
    each with its absolute path (made here, in the user's folder)."""
    cwd = os.getcwdb()
    return [(path, path if path == _inputs.STANDARD_INPUT else os.path.join(cwd, path), error)
            for path, error in _inputs.expand_inputs([os.fsencode(p) for p in paths], recursive)]


def read_item(item: Item, prefix: bool, options: Dict[str, int], as_json: bool) -> Report:
    """One file read as dmread reads it: loaded (time counted), then read."""
    from . import _pictures

    path, absolute, error = item
    started = time.perf_counter()
    picture = None
    if not error:
        if path == _inputs.STANDARD_INPUT:
            error = "standard input is not read by a batch run"
        else:
            try:
                picture = _pictures.load_file(absolute, options.get("max_pixels", 100_000_000))
            except _pictures.LoadError as failure:
                error = str(failure)
    return _dorvane.report_file(path, absolute, error, picture, options, time.perf_counter() - started, prefix,
                                as_json, PROGRAM)


def read_partition(items: Sequence[Item], prefix: bool, options: Dict[str, int], as_json: bool) -> List[Report]:
    """Reads a partition of files on a worker: a pure function of its input,
    so that a partition read again after a lost worker gives the same lines."""
    return [read_item(item, prefix, options, as_json) for item in items]


def can_read() -> str:
    """Run on each worker: '' when it can import the extension, otherwise why not."""
    import importlib

    try:
        for module in ("dorvane._dorvane", "dorvane._pictures", "PIL.Image"):
            importlib.import_module(module)
    except ImportError as error:
        return f"{type(error).__name__}: {error}"
    return ""


def readers(client) -> List[str]:
    """The workers able to read; RunError when there is none."""
    answers = client.run(can_read, on_error="return")
    good = [worker for worker, answer in answers.items() if answer == ""]
    if not good:
        why = sorted({answer if isinstance(answer, str) else f"{type(answer).__name__}: {answer}"
                      for answer in answers.values()})
        raise RunError(f"no worker of the cluster can read ({len(answers)} workers; "
                       f"{why[0] if why else 'none connected'})")
    return good


def partition_size(files: int, workers: int) -> int:
    """Files per task: a few tasks per worker for balance, at most 64 files so
    that a lost worker costs little to read again."""
    return max(1, min(64, -(-files // max(1, 4 * workers))))


def run(
    items: Sequence[Item],
    client,
    deliver: Callable[[int, Report], None],
    *,
    options: Optional[Dict[str, int]] = None,
    as_json: bool = True,
    size: Optional[int] = None,
    progress: Optional[Callable[[int, int], None]] = None,
) -> None:
    """Reads the items on the client's workers able to read and hands every
    file's report to deliver(index, report) in input order, each exactly once."""
    from distributed import as_completed

    options = dict(options or {})
    prefix = len(items) > 1
    workers = readers(client)
    if size is None:
        size = partition_size(len(items), len(workers))
    futures = {
        client.submit(read_partition, list(items[start : start + size]), prefix, options, as_json, pure=False,
                      workers=workers, allow_other_workers=False, retries=2): start
        for start in range(0, len(items), size)
    }
    reports: Dict[int, Report] = {}
    resubmitted: Dict[int, int] = {}
    written = 0
    done = 0
    pending = as_completed(futures, with_results=False)
    for future in pending:
        start = futures.pop(future)
        if future.status != "finished":
            # Failed on every try (its workers lost or unable to import): again on
            # the workers able to read now, a few times, then the run ends.
            resubmitted[start] = resubmitted.get(start, 0) + 1
            if resubmitted[start] > 2:
                error = future.exception()
                raise RunError(f"{os.fsdecode(items[start][0])} and the next files could not be read on any "
                               f"worker: {type(error).__name__}: {str(error).splitlines()[0] if str(error) else ''}")
            workers = readers(client)
            retry = client.submit(read_partition, list(items[start : start + size]), prefix, options, as_json,
                                  pure=False, workers=workers, allow_other_workers=False, retries=2)
            futures[retry] = start
            pending.add(retry)
            future.release()
            continue
        partition = future.result()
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
        raise RunError(f"{len(items) - written} files were not read")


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


def _looks_like_json_lines(data: bytes) -> bool:
    """True when the file holds JSON lines as --json writes them (or nothing)."""
    for line in data.splitlines():
        try:
            record = json.loads(line)
        except ValueError:
            return False
        if not isinstance(record, dict) or "file" not in record:
            return False
    return True


def check_json_target(path: bytes, inputs: List[bytes], force: bool) -> str:
    """dmread's rule for --csv applied to --json: never one of the images,
    never a file that is not JSON lines of this kind unless forced."""
    as_input = _dorvane.check_results_target(path, inputs, True)
    if as_input:
        return as_input
    if force or not os.path.exists(path):
        return ""
    if os.path.isdir(path):
        return "is a directory"
    try:
        with open(path, "rb") as existing:
            data = existing.read(1 << 20)
            whole = not existing.read(1)
    except OSError as error:
        return os.strerror(error.errno or 0)
    if not whole or not _looks_like_json_lines(data):
        return "exists and is not a JSON lines file of dorvane.batch or dmread; give --force to replace it"
    return ""


def _arguments(argv: Optional[Sequence[str]]) -> argparse.Namespace:
    parser = argparse.ArgumentParser(
        prog=f"python3 -m {PROGRAM}",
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
    parser.add_argument("--force", action="store_true",
                        help="write the outputs over files that are not results files (never over an input)")
    parser.add_argument("--try-harder", action="store_true", help="as dmread --try-harder")
    args = parser.parse_args(argv)
    if args.workers is not None and args.workers < 1:
        parser.error("--workers takes 1 or more")
    if args.scheduler and args.workers is not None:
        parser.error("--workers is for the local cluster; a scheduler's cluster has its own workers")
    return args


def _client(args: argparse.Namespace):
    from distributed import Client, LocalCluster

    # Standard error holds dmread's lines about the files: Dask's own warnings
    # (a busy machine's slow event loop, a port in use) are not about them.
    warnings.filterwarnings("ignore", module=r"distributed(\..*)?$")
    logging.getLogger("distributed").setLevel(logging.ERROR)

    if args.scheduler:
        try:
            return Client(args.scheduler, timeout=f"{CONNECT_SECONDS}s"), None
        except (OSError, TimeoutError, ValueError, TypeError) as error:
            why = str(error).splitlines()[0] if str(error) else type(error).__name__
            raise RunError(f"cannot reach the scheduler at {args.scheduler} within {CONNECT_SECONDS} s: {why}") \
                from None
    cluster = LocalCluster(
        n_workers=args.workers or os.cpu_count() or 1,
        threads_per_worker=1,
        processes=True,
        dashboard_address=None,
        silence_logs=logging.ERROR,
    )
    return Client(cluster), cluster


def main(argv: Optional[Sequence[str]] = None) -> int:
    args = _arguments(argv)
    items = expand(args.paths, args.recursive)
    inputs = [absolute for _, absolute, error in items if not error]
    try:
        if args.csv:
            refusal = _dorvane.check_results_target(os.fsencode(args.csv), inputs, args.force)
            if refusal:
                raise RunError(f"{args.csv}: {refusal}")
        if args.json and args.json != "-":
            refusal = check_json_target(os.fsencode(args.json), inputs, args.force)
            if refusal:
                raise RunError(f"{args.json}: {refusal}")

        options: Dict[str, int] = {}
        if args.try_harder:
            options = {"try_harder": 1, "timeout": _dorvane.TRY_HARDER_TIMEOUT}
        json_lines: List[bytes] = []
        csv_lines: List[bytes] = []
        to_stdout = args.json == "-" or not args.json
        all_read = True
        counter = Counter()

        def deliver(index: int, report: Report) -> None:
            nonlocal all_read
            read, json_line, csv_line, text_line, complaints = report
            all_read = all_read and read
            counter.clear()
            if complaints:
                sys.stderr.buffer.write(complaints)
                sys.stderr.buffer.flush()
            line = json_line if args.json else text_line
            if to_stdout:
                sys.stdout.buffer.write(line)
                sys.stdout.buffer.flush()
            else:
                json_lines.append(line)
            csv_lines.append(csv_line)

        client, cluster = _client(args)
        try:
            run(items, client, deliver, options=options, as_json=bool(args.json), progress=counter)
        finally:
            counter.clear()
            client.close()
            if cluster:
                cluster.close()
        for target, lines in ((args.json, json_lines), (args.csv, csv_lines)):
            if target and not (target == "-" and lines is json_lines):
                reason = _dorvane.write_results_file(os.fsencode(target), b"".join(lines))
                if reason:
                    raise RunError(f"{target}: {reason}")
    except RunError as error:
        print(f"{PROGRAM}: {error}", file=sys.stderr)
        return 2
    return 0 if all_read else 1


def entry_point() -> None:
    sys.exit(main())


if __name__ == "__main__":
    entry_point()
