#!/usr/bin/env python3
"""Turns a dmbench JSON report (run with --benchmark_repetitions=N and
--benchmark_out=FILE --benchmark_out_format=json) into the Markdown table of
medians used in README.md: one row per picture, one column per reader, and the
ratio of each other reader's time to the engine's (by default the classic
chain's row, "Dorvane"; give "Dorvane_effort2" to compare the photo detector).
dmbench and dmbench-zxing3 name their rows alike, so either report works."""

import json
import sys

READERS = ["Dorvane", "Dorvane_effort2", "zxing-cpp", "zxing-cpp-3", "libdmtx"]


def main(path, clock="cpu_time", base="Dorvane"):
    with open(path) as f:
        report = json.load(f)
    medians = {}
    counters = {}
    for b in report["benchmarks"]:
        if b.get("run_type") == "aggregate" and b.get("aggregate_name") == "median":
            picture, reader = b["run_name"].split("/", 1)
            if clock == "per_mp":
                # Milliseconds of CPU time per megapixel; the corpus has no area.
                if "s_per_MP" not in b:
                    continue
                value = b["s_per_MP"] * 1e3
            else:
                scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b.get("time_unit", "ns")]
                value = b[clock] * scale
            medians.setdefault(picture, {})[reader] = value
            counters.setdefault(picture, {})[reader] = b
    readers = READERS + sorted({r for row in medians.values() for r in row} - set(READERS))
    readers = [r for r in readers if any(r in row for row in medians.values())]
    others = [r for r in readers if r != base and not r.startswith("Dorvane")]
    unit = "ms/MP" if clock == "per_mp" else "ms"
    head = ["picture"] + [f"{r} {unit}" for r in readers] + [f"{r} / {base}" for r in others]
    print("| " + " | ".join(head) + " |")
    print("|" + "---|" * len(head))
    for picture, row in medians.items():
        cells = [picture]
        for r in readers:
            value = row.get(r)
            if value is None:
                cells.append("")
                continue
            c = counters.get(picture, {}).get(r, {})
            mark = ""
            if "images" in c:
                mark = f" ({int(c.get('correct', 0))}/{int(c['images'])} read)"
            elif "correct" in c and not c["correct"]:
                mark = " (not read)"
            cells.append(f"{value:.3g}{mark}")
        mine = row.get(base)
        for r in others:
            cells.append(f"{row[r] / mine:.2f}" if mine and r in row else "")
        print("| " + " | ".join(cells) + " |")


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit("usage: medians_table.py REPORT.json [cpu_time|real_time|per_mp] [BASE_READER]")
    main(*sys.argv[1:])
