#!/usr/bin/env python3
"""Turns a dmbench JSON report (run with --benchmark_repetitions=N and
--benchmark_out=FILE --benchmark_out_format=json) into the Markdown table of
medians used in README.md: one row per picture, one column per reader, and the
ratio of each other reader's time to the engine's (by default the classic
chain's row, "Dorvane"; give "Dorvane_effort2" to compare the photo detector).
dmbench and dmbench-zxing3 name their rows alike, so either report works.

With "bound READER PEER" in place of the clock: the per-picture rows of
--per-picture (corpus_each/...), the sums of their CPU-time medians, the
pictures where READER costs more than five times PEER plus 0.2 ms, and the
20 dearest for READER with both times."""

import json
import sys

READERS = ["Dorvane", "Dorvane_effort2", "zxing-cpp", "zxing-cpp-3", "libdmtx"]


def load(path):
    # The labels carry the texts read, which may hold bytes that are not
    # UTF-8 and control characters the report writes unescaped.
    with open(path, encoding="utf-8", errors="replace") as f:
        return json.loads(f.read(), strict=False)


def cpu_medians(report):
    """{picture: {reader: CPU ms}} of the per-picture rows."""
    medians = {}
    for b in report["benchmarks"]:
        if b.get("run_type") == "aggregate" and b.get("aggregate_name") == "median":
            picture, reader = b["run_name"].rsplit("/", 1)
            if picture.startswith("corpus_each/"):
                scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b.get("time_unit", "ns")]
                medians.setdefault(picture[len("corpus_each/"):], {})[reader] = b["cpu_time"] * scale
    return medians


def bound(path, reader="Dorvane_effort2", peer="zxing-cpp-3"):
    rows = {p: r for p, r in cpu_medians(load(path)).items() if reader in r and peer in r}
    over = sorted(p for p, r in rows.items() if r[reader] > 5 * r[peer] + 0.2)
    print(f"sum of per-picture medians over {len(rows)} pictures: {reader} "
          f"{sum(r[reader] for r in rows.values()):.3f} ms, {peer} {sum(r[peer] for r in rows.values()):.3f} ms; "
          f"beyond 5x + 0.2 ms: {len(over)} {over}")
    print()
    print(f"| dearest pictures ({reader}) | {reader} ms | {peer} ms |")
    print("|---|---|---|")
    for p, r in sorted(rows.items(), key=lambda item: -item[1][reader])[:20]:
        print(f"| {p} | {r[reader]:.3f} | {r[peer]:.3f} |")


def main(path, clock="cpu_time", base="Dorvane", *rest):
    if clock == "bound":
        return bound(path, base if base != "Dorvane" else "Dorvane_effort2", *rest)
    report = load(path)
    medians = {}
    counters = {}
    for b in report["benchmarks"]:
        if b.get("run_type") == "aggregate" and b.get("aggregate_name") == "median":
            picture, reader = b["run_name"].rsplit("/", 1)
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
        sys.exit("usage: medians_table.py REPORT.json [cpu_time|real_time|per_mp] [BASE_READER]\n"
                 "       medians_table.py REPORT.json bound [READER [PEER]]")
    main(*sys.argv[1:])
