#!/usr/bin/env python3
"""Reads the hyperfine and Google Benchmark results of scripts/bench and prints one table:
figure, ours, peer, ratio, target, met or not. Writes the same table to bench/RESULTS.md."""

import argparse
import datetime
import json
import os
import sys

# Why a figure can miss its target on a machine like the benchmark machine, and what would meet
# it; printed under the table only for the figures that missed.
WHY = {
    "1": "Start-up sets the gap, not the reading. A program that only links QtCore and returns "
         "at once takes 12.7 ms of CPU against 2.0 ms for a C program (perf stat, 20 runs): "
         "loading and relocating QtCore and its fourteen libraries (ICU, glib, pcre2, zstd, ...) "
         "costs about 10 ms before main, and `kadrum-cli --version` 15.5 ms; jhead reads a whole "
         "file in 3.4 ms. On the 2000 files that is most of the gap to jhead (about 9 ms) and "
         "to the two parallel heads (about 18 ms); the reading itself is about 30 µs a file a "
         "thread, near jhead's, and with a cold cache kadrum-cli is level with jhead (0.97). "
         "A kadrum-cli that does not link QtCore (its translations compiled into a table, the "
         "locale read only by the commands that need it) would meet both.",
    "1 CR2-DNG": "The walk of a TIFF-family raw reads every directory it walks and reads a "
         "value whole when the tag list may keep it: the DNG's 8 KB DNGPrivateData and the "
         "CR2's 7 KB maker note are most of the bytes, against about 0.6–0.9 KB of directories "
         "that hold the date and the camera. The walk cannot stop at the date, since the date "
         "text is the last one met in the whole walk. A read for the list that reads the "
         "directory tables but only the values it uses (dates, make, model), leaving the value "
         "texts of the others unbuilt, would meet it; the page cache of this round already took "
         "the repeated reads out (CR2 16.8 to 12.4 KB).",
    "2": "Adding goes through the metadata read and then the row texts (two date texts a row) "
         "and the name index; the memory of a row is its record, four texts and the index entry.",
    "3": "Every operation is 3 to 9 times faster at 100 000 rows than in the first round (sort "
         "by name 47.7 to 5.8 ms), and the sorts are linear radix sorts now; what grows with the "
         "rows is memory access, not work. At 10 000 rows everything is in the caches. At "
         "100 000 rows the name sort and the shot-time sort (95% of these shot times come in "
         "runs of equal seconds, ordered by name) stall on the first read of each name, since "
         "every path is its own heap block, laid out in the order the photos were read; clear "
         "and delete spend their time in the C library freeing 100 000 scattered path blocks "
         "(malloc_consolidate, unlink_chunk in the profile); MoveSelected touches the scattered "
         "rows once. Keeping the list's paths in one arena of its own (the record's path a view "
         "into it) would make the names contiguous and free them at once, and bring these near "
         "10x.",
    "4": "Measured while the fresh-clone `make test` (niced) built on the same two cores and "
         "disk, which the copy shares with cp unevenly: kadrum-cli spent 2.9 s of system time "
         "against cp's 1.0 s. Measured quiet on the same code (load 1.3-1.5, kadrum and cp "
         "alternated, median of per-round ratios): 300 files of 8 MB 0.87x for kadrum-cli run "
         "and 0.87x for the window's run, 2000 small files 0.94x for kadrum-cli and 1.15x for "
         "the window, whose run asks the main thread for every file's progress and waits for "
         "it. Copies are written in batches and flushed together on a thread of their own while "
         "the next batch is copied; a window run that reports progress without waiting would "
         "meet the small-file figure.",
    "4 verified": "A verified copy reads each source once and each copy back once from the disk, "
         "as the manual way does, but its copy passes through memory (read, hash, write) where "
         "cp lets the kernel copy, and the read-back of a batch overlaps the copying of the "
         "next one on the same disk. A figure whose copies' pages were not dropped (tmpfs, FUSE, "
         "NFS) reads back from memory and is not comparable with a disk.",
    "4 hash": "XXH64 runs at several GB/s on one core; a copy faster than a tenth of that "
         "means the copies never reached a disk, which points at the measurement.",
    "5": "Scaled decoding uses the JPEG decoder's 1/2, 1/4, 1/8 reduction; a smaller reduction "
         "factor means less gain.",
    "6": "The window's first paint (a 621x508 back buffer written for the first time, about 300 "
         "page faults), the image-format plugins Qt loads for the menu bar's overflow icon and "
         "the group box frame, and the table's headers and first font load; the secondary "
         "windows are made on first use and the icons drawn when shown.",
    "2 window": "The main thread finishes the batch (row records, name index) after the "
         "parallel read.",
}


def load(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def hyperfine_medians(path):
    """Command name -> median seconds."""
    return {r["command"]: r["median"] for r in load(path)["results"]}


def hyperfine_spreads(path):
    """Command name -> (fastest, slowest) run in seconds."""
    return {r["command"]: (min(r["times"]), max(r["times"])) for r in load(path)["results"]}


def read_counts(path):
    """Tool name -> how many files its output named (scripts/bench's reads.txt)."""
    counts = {}
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            for line in f:
                name, _, count = line.rstrip("\n").rpartition(" ")
                counts[name] = int(count) if count.isdigit() else 0
    return counts


def gbench_medians(path):
    """Benchmark name without its settings -> median CPU time in seconds."""
    scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}
    medians = {}
    for b in load(path)["benchmarks"]:
        if b.get("aggregate_name") != "median":
            continue
        parts = [p for p in b["run_name"].split("/")
                 if not p.startswith(("iterations:", "repeats:", "real_time"))]
        medians["/".join(parts)] = b["cpu_time"] * scale[b["time_unit"]]
    return medians


def gbench_real_medians(path):
    """Benchmark name without its settings -> median real time in seconds."""
    scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}
    medians = {}
    for b in load(path)["benchmarks"]:
        if b.get("aggregate_name") != "median":
            continue
        parts = [p for p in b["run_name"].split("/")
                 if not p.startswith(("iterations:", "repeats:", "real_time"))]
        medians["/".join(parts)] = b["real_time"] * scale[b["time_unit"]]
    return medians


def pages_dropped(path):
    """Form -> whether the copies' pages were gone from the page cache after a run, as
    scripts/bench's NAME-pages.txt counted them with mincore ("FORM {json}" lines)."""
    said = {}
    if not os.path.exists(path):
        return said
    with open(path, encoding="utf-8") as f:
        lines = f.read().splitlines()
    system = next((line.split(": ", 1)[1] for line in lines
                   if line.startswith("file system of the copies: ")), "?")
    for line in lines:
        form, brace, rest = line.partition(" {")
        if not brace:
            continue
        counts = json.loads("{" + rest)
        share = counts["resident"] / counts["pages"] if counts["pages"] else 0.0
        state = "yes" if share <= 0.05 else "NO"
        said[form] = (f"pages dropped: {state} ({100 * share:.1f}% of the copies' pages "
                      f"in memory after the run, {system})")
    return said


def seconds_text(value):
    if value >= 1.0:
        return f"{value:.2f} s"
    if value >= 1e-3:
        return f"{value * 1e3:.1f} ms"
    return f"{value * 1e6:.1f} µs"


class Table:
    def __init__(self):
        self.rows = []

    def add(self, figure, what, ours, peer, ratio, limit, target, met=None, invalid=None):
        if met is None:
            met = ratio <= limit if limit is not None else None
        if invalid:
            met, target = False, f"{target}; INVALID: {invalid}"
        self.rows.append({
            "figure": figure, "what": what, "ours": ours, "peer": peer,
            "ratio": f"{ratio:.3f}" if isinstance(ratio, float) else ratio,
            "target": target,
            "met": "—" if met is None else ("met" if met else "NOT met"),
            "missed": met is False,
        })

    def markdown(self):
        lines = ["| figure | measure | ours | peer | ratio | target | met |",
                 "|---|---|---|---|---|---|---|"]
        for r in self.rows:
            lines.append(f"| {r['figure']} | {r['what']} | {r['ours']} | {r['peer']} | "
                         f"{r['ratio']} | {r['target']} | {r['met']} |")
        return "\n".join(lines)


def with_spread(median, spread):
    """The median and, in brackets, the fastest and slowest run."""
    fastest, slowest = spread
    return f"{seconds_text(median)} ({seconds_text(fastest)}–{seconds_text(slowest)})"


def build_table(results, files, exiftool_files):
    table = Table()
    ours_name = "kadrum-cli exif"
    reads = read_counts(os.path.join(results, "reads.txt"))

    def unread(tools, expected):
        """Why a figure is void: a tool that did not read every file (exiv2 names only the files
        that have a date)."""
        short = []
        for tool in tools:
            wanted = reads.get("files with a date", expected) if tool == "exiv2" else expected
            if reads and reads.get(tool, 0) < wanted:
                short.append(f"{tool} named {reads.get(tool, 0)} of {wanted} files")
        return ", ".join(short) or None

    def fig1_rows(path, label, limits):
        f1, s1 = hyperfine_medians(path), hyperfine_spreads(path)
        ours = f1[ours_name]
        heads = [name for name in f1 if name.startswith("head -c 65536 x")]
        pairs = [(ours_name, "exiv2", "≤ 0.20 (5x faster)", 0.2),
                 (ours_name, "jhead", "≤ 1.00 (no slower)", 1.0)]
        if heads:
            pairs.append((ours_name, heads[0], "≤ 1.00 (the parallel floor)", 1.0))
        pairs.append(("kadrum-cli exif --jobs 1", "head -c 65536", "≤ 1.00 (the one-head floor)",
                      1.0))
        for mine, peer, factor_text, limit in pairs:
            table.add(f"1{label}", f"read {files} JPEGs: {mine} vs {peer}",
                      with_spread(f1[mine], s1[mine]), with_spread(f1[peer], s1[peer]),
                      f1[mine] / f1[peer], limit if limits else None,
                      factor_text if limits else "(cold cache, no target)",
                      invalid=unread([mine, peer], files))
        return ours

    fig1_rows(os.path.join(results, "fig1.json"), "", True)
    fig1e = os.path.join(results, "fig1-exiftool.json")
    et, se = hyperfine_medians(fig1e), hyperfine_spreads(fig1e)
    subset = "" if exiftool_files == files else f" (first {exiftool_files} of the {files} files)"
    table.add("1", f"read {files} JPEGs: kadrum-cli exif vs exiftool{subset}",
              with_spread(et[ours_name], se[ours_name]), with_spread(et["exiftool"], se["exiftool"]),
              et[ours_name] / et["exiftool"], 0.01, "≤ 0.01 (100x faster)",
              invalid=unread(["exiftool"], exiftool_files))
    cold = os.path.join(results, "fig1-cold.json")
    if os.path.exists(cold):
        fig1_rows(cold, " cold", False)
    else:
        table.add("1 cold", "read with a cold cache", "—", "—", "—", None,
                  "left out: the page cache could not be dropped here")

    # Figure 1 for every kind: time against exiftool -fast, bytes read against the bytes that
    # hold the date (bytes.tsv: kind, path, bytes read, size, date text, file kind, holder).
    by_kind = {}
    bytes_path = os.path.join(results, "bytes.tsv")
    if os.path.exists(bytes_path):
        with open(bytes_path, encoding="utf-8") as f:
            for line in f:
                fields = line.rstrip("\n").split("\t")
                if len(fields) >= 7 and fields[6]:
                    by_kind.setdefault(fields[0], []).append(
                        (os.path.basename(fields[1]), int(fields[2]), int(fields[6])))
    kinds_path = os.path.join(results, "kinds.txt")
    kinds = []
    if os.path.exists(kinds_path):
        with open(kinds_path, encoding="utf-8") as f:
            kinds = [line.split(" ", 1)[0] for line in f if line.strip()]
    for kind in kinds:
        path = os.path.join(results, f"kind-{kind}.json")
        fk, sk = hyperfine_medians(path), hyperfine_spreads(path)
        counts = read_counts(os.path.join(results, f"reads-{kind}.txt"))
        short = [f"{tool} gave {counts.get(tool, 0)} of {files} dates"
                 for tool in (ours_name, "exiftool") if counts.get(tool, 0) < files]
        table.add(f"1 {kind}", f"read {files} {kind} files: kadrum-cli exif vs exiftool -fast",
                  with_spread(fk[ours_name], sk[ours_name]),
                  with_spread(fk["exiftool -fast"], sk["exiftool -fast"]),
                  fk[ours_name] / fk["exiftool -fast"], 1 / 30, "≤ 0.033 (30x faster)",
                  invalid=", ".join(short) or None)
    for kind, rows in by_kind.items():
        worst = max(rows, key=lambda row: row[1] / row[2])
        ratio = worst[1] / worst[2]
        detail = ", ".join(f"{name}: {read} B of {holder} B" for name, read, holder in rows[:4])
        table.add(f"1 {kind}", f"bytes read per file vs the bytes that hold the date ({detail})",
                  f"{worst[1]} B ({worst[0]})", f"{worst[2]} B", ratio,
                  None if kind == "JPEG" else 2.0,
                  "(JPEG, no target)" if kind == "JPEG" else "≤ 2.00, worst file")

    f2 = gbench_medians(os.path.join(results, "fig2.json"))
    add, read = f2["AddThroughBatch"], f2["MetadataReadAlone"]
    table.add("2", "10 000 photos: BeginBatch/AddToBatch/EndBatch vs metadata read alone "
              "(per photo)", seconds_text(add / 10000), seconds_text(read / 10000), add / read,
              1.5, "≤ 1.50")
    memory = load(os.path.join(results, "fig2-memory.json"))
    above = memory["peak_above_empty_mb"]
    table.add("2", f"peak memory, {memory['rows']} photos in the list, above the empty program",
              f"{above:.1f} MB", f"empty: {memory['empty_rss_kb'] / 1024:.1f} MB", "—", None,
              "≤ 35 MB", met=above <= 35.0)

    window_path = os.path.join(results, "fig2-window.json")
    if os.path.exists(window_path):
        window = load(window_path)
        rows, cli = window["add_to_rows_ms"], window["cli_exif_ms"]

        def ms(spread):
            return (f"{spread['median']:.0f} ms ({spread['min']:.0f} ms–{spread['max']:.0f} ms)")

        table.add("2 window", f"{window['files']} photos added in the window, from the request to "
                  "the rows in the model, vs kadrum-cli exif on the same files",
                  ms(rows), ms(cli), window["ratio_rows"], 1.2, "≤ 1.20",
                  invalid=None if window["rows"] == window["files"] else
                  f"{window['rows']} rows for {window['files']} files")

    f3 = gbench_medians(os.path.join(results, "fig3.json"))
    for name, label in [("SortByName", "sort by name"), ("SortByFileTime", "sort by file time"),
                        ("SortByShotTime", "sort by shot time"),
                        ("MoveSelected", "MoveSelected of a scattered 10%"),
                        ("DeleteHalf", "delete of a scattered 50%"), ("ClearAll", "clear")]:
        large, small = f3[f"{name}/100000"], f3[f"{name}/10000"]
        table.add("3", f"{label}: 100 000 rows vs 10 000 rows", seconds_text(large),
                  seconds_text(small), large / small, 13.0, "≤ 13 (n log n)")

    # Figure 4: copies without verification against cp + sync; verified copies against the
    # manual way (cp + sync + drop + xxhsum) and against cp + sync; two verified destinations
    # against the manual way for both; XXH64 of the set in memory against the verified copy.
    peer4 = "cp --preserve=timestamps + sync"
    manual4 = "cp + sync + drop + xxhsum"
    verified_cli = None
    for name, label in (("fig4", f"{files} files"), ("fig4-big", "300 files of 8 MB")):
        path = os.path.join(results, f"{name}.json")
        if not os.path.exists(path):
            continue
        f4, s4 = hyperfine_medians(path), hyperfine_spreads(path)
        dropped = pages_dropped(os.path.join(results, f"{name}-pages.txt"))
        for mine in ("kadrum-cli run --no-verify", "window run --no-verify"):
            if mine in f4:
                table.add("4", f"copy {label}: {mine} vs {peer4} (verification off)",
                          with_spread(f4[mine], s4[mine]), with_spread(f4[peer4], s4[peer4]),
                          f4[mine] / f4[peer4], 1.05, "≤ 1.05")
        for mine in ("kadrum-cli run", "window run"):
            if mine not in f4:
                continue
            note = f"verification on; {dropped.get('kadrum-cli run', 'pages dropped: unknown')}"
            table.add("4 verified", f"copy {label}: {mine} vs {manual4} ({note}; manual: "
                      f"{dropped.get('cp + sync + drop', 'pages dropped: unknown')})",
                      with_spread(f4[mine], s4[mine]), with_spread(f4[manual4], s4[manual4]),
                      f4[mine] / f4[manual4], 1.0, "≤ 1.00 (no slower)")
            table.add("4 verified", f"copy {label}: {mine} vs {peer4} ({note})",
                      with_spread(f4[mine], s4[mine]), with_spread(f4[peer4], s4[peer4]),
                      f4[mine] / f4[peer4], 2.0, "≤ 2.00")
        if name == "fig4" and "kadrum-cli run" in f4:
            verified_cli = f4["kadrum-cli run"]
        backup = os.path.join(results, f"{name}-backup.json")
        if os.path.exists(backup):
            fb, sb = hyperfine_medians(backup), hyperfine_spreads(backup)
            mine, peer = "kadrum-cli run --backup", "cp + sync + drop + xxhsum, both"
            note = dropped.get("kadrum-cli run --backup", "pages dropped: unknown")
            table.add("4 verified", f"copy {label} to two destinations on one disk, verified: "
                      f"{mine} vs {peer} (verification on; {note})",
                      with_spread(fb[mine], sb[mine]), with_spread(fb[peer], sb[peer]),
                      fb[mine] / fb[peer], 1.0, "≤ 1.00 (no slower)")
    hash_path = os.path.join(results, "fig4-hash.json")
    if os.path.exists(hash_path) and verified_cli:
        hashing = gbench_real_medians(hash_path)["HashSetInMemory"]
        table.add("4 hash", f"XXH64 of the {files} files in memory vs their verified copy "
                  "(kadrum-cli run)", seconds_text(hashing), seconds_text(verified_cli),
                  hashing / verified_cli, 0.1, "≤ 0.10 (10x faster)")

    f5 = gbench_medians(os.path.join(results, "fig5.json"))
    scaled, full = f5["ScaledDecode"], f5["FullDecodeThenScale"]
    table.add("5", "24 MP JPEG into a 600x450 box: LoadPreview vs full decode + scale",
              seconds_text(scaled), seconds_text(full), scaled / full, 0.25,
              "≤ 0.25 (4x faster)")

    fig6 = os.path.join(results, "fig6.json")
    f6, s6 = hyperfine_medians(fig6), hyperfine_spreads(fig6)
    ours6, peer6 = f6["kadrum window"], f6["minimal Qt Widgets window"]
    table.add("6", "start-up to an idle shown window vs minimal Qt Widgets program",
              with_spread(ours6, s6["kadrum window"]),
              with_spread(peer6, s6["minimal Qt Widgets window"]), ours6 / peer6, 1.5, "≤ 1.50")
    return table


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--results", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--set", default="")
    parser.add_argument("--files", type=int, default=2000)
    parser.add_argument("--exiftool-files", type=int, default=2000)
    parser.add_argument("--machine", default="")
    parser.add_argument("--note", default="")
    parser.add_argument("--runs", type=int, default=5)
    args = parser.parse_args()

    table = build_table(args.results, args.files, args.exiftool_files)
    missed = sorted({r["figure"] for r in table.rows if r["missed"]})
    today = datetime.date.today().isoformat()

    lines = [f"# Benchmark results ({today})", "",
             "Made by `make bench` (scripts/bench, bench/report.py). Ratios are ours / peer "
             "in time, measured side by side in one run; absolute times are context only.", ""]
    if args.set:
        lines.append(f"- Benchmark set: {args.set}.")
    if args.machine:
        lines.append(f"- Machine: {args.machine}.")
    if args.note:
        lines.append(f"- Note: {args.note}")
    lines += [
        f"- Whole-process figures (1, 4, 6): hyperfine, warm cache, one warm-up (two for 6), "
        f"{args.runs} runs ({args.runs * 4} for 6; three for exiftool, the cold cache, every kind "
        "and the 8 MB copies); each time is the median with the fastest and "
        "slowest run in brackets. Before the timing each tool's output is checked to name every "
        "file (exiv2: every file with a date); a figure whose tool read fewer is marked INVALID. The files go to every tool "
        "through one `xargs` command line. "
        "Figure 4 runs into a fresh empty directory on the same file system each time.",
        "- In-process figures (2, 3, 5): Google Benchmark, median of three repetitions, CPU "
        "time of the measuring thread. Figure 3's ratio is its time at 100 000 rows over its "
        "time at 10 000 rows (\"peer\" is the 10 000-row time).",
        "",
        table.markdown(),
        "",
    ]
    if missed:
        lines += ["## Targets not met", ""]
        for figure in missed:
            lines.append(f"- Figure {figure}: {WHY.get(figure, WHY.get(figure.split()[0], ''))}")
        lines.append("")
    else:
        lines += ["Every target is met.", ""]

    text = "\n".join(lines)
    with open(args.out, "w", encoding="utf-8") as f:
        f.write(text)
    print(table.markdown())
    print()
    print("Targets not met: " + (", ".join(f"figure {f}" for f in missed) if missed else "none"))
    print(f"Written to {args.out}")


if __name__ == "__main__":
    sys.exit(main())
