#!/usr/bin/python3
"""Turns the figures of bench/compare.py into docs/performance.md and its plot.

    report.py RESULTS_JSON OUT_MD OUT_PNG

Everything in the page comes from the results file, except the fixed text about method and
about what was changed for speed, which is kept here.
"""

import json
import os
import sys

MIB = 2**20

SET_TOOLS = ["qsetup", "floor", "git config", "crudini", "configparser", "rewrite only",
             "qsetup before"]
LOAD_TOOLS = ["qsetup", "libinih", "configparser", "qsetup before"]

HOW_TO_RUN = """\
## Running the benchmarks

As root on Debian 12 (installs crudini, git, hyperfine, libinih-dev, python3-matplotlib and the
build tools when missing, builds the `release` preset, measures, and rewrites this page and its
plot):

    bash bench/run.sh

About ten minutes in all. `QM_BENCH_SIZES=4K,1M bash bench/run.sh` measures fewer sizes;
`QM_BENCH_BUILD=build/mine` uses a build directory that is already configured (with
`-DQM_BUILD_BENCH=ON`); `QM_BENCH_BASELINE=/path/to/bin/qsetup` measures an older build beside
the current one. The micro-benchmarks alone: `build/release/bin/qm_micro_bench`.
The profiles come from `bench/gen_profile.py SIZE OUT [SEED]` (the same bytes for the same size
and seed) and are kept in `build/release/bench/profiles/`.
"""

METHOD = """\
## Method

- The same generated profile for every tool: numbered sections of 4 to 40 entries, comments now
  and then, and the section `[middle]` with the key `target` at the middle of the file, so that
  every tool reads half the file before the change and copies the other half after it. Every
  tool gets a fresh copy; the profile's lines are ones all tools read alike (no quotes, no "#").
- Setting one value: `qsetup set P middle target V`, `crudini --set P middle target V`,
  `git config --file P middle.target V`, `bench/configparser_set.py P middle target V` (read,
  set, write back in place, as a short script would: no temporary file and no fsync, so it does
  less than the others), and the rewrite floor `rewrite_floor P` (temporary file, copy, fsync,
  permission bits, rename, directory fsync; no parsing). `rewrite only` is one
  `ProfileFile::writeValue` without loading the profile first (bench/profile_rewrite.cpp): the
  rewrite alone, for its memory. Runs alternate between two values, so that every run really
  changes the file (crudini skips the write when nothing changes).
- Loading: `qsetup get P middle target` (loads the whole profile into the in-memory copy, then
  looks the value up) against `inih_load` (libinih's INIReader, which loads every value into a
  map) and `bench/configparser_get.py`.
- Each command runs as its own process, started from Python; the time is from starting it to
  reaping it (the start of a process is part of every figure, see "process start" below), the
  CPU time (user + system) and peak memory (maximum resident set) are the kernel's figures for
  that process (wait4). A first run warms the page cache and sets how many runs fit in about two
  seconds (3 to 20); the median of those runs is the figure. A command whose first run takes
  over eight seconds is measured by that run alone.
- "disk" is a directory under the build directory on the machine's disk, where fsync costs what
  it costs; "tmpfs" is a directory in /dev/shm, where fsync is free and the work itself shows.
- Bounded time: crudini and configparser are measured up to 10 MB only; at 100 MB crudini takes
  about 100 s and 5 GB of memory (`QM_BENCH_ALL_SIZES=1` measures them anyway).
- The machine is shared: when other work runs on it the wall-clock figures spread, the CPU
  figures much less. Both are given; the targets are judged on the wall-clock medians.
"""

SPEED_CHANGES = """\
## What was changed for speed

Before this work, loading a 100 MB profile (3.3 million entry lines) took 3 to 5 s of CPU and
650 MB. A profile with `perf record` and `valgrind --tool=callgrind` of `qsetup get` showed:

1. Half of the user time in `ListIterator::currentThenAdvance`: `Profile::load` looked every one
   of the default table's fifteen rows up with a walk over all sections, and stored the missing
   ones with another: thirty walks over 150,000 scattered sections. Now the first section of each
   of the table's names is found in one walk (`Profile::load`); the result is the same.
2. More than half of all instructions in malloc and free, and most of the system time in page
   faults of freshly touched memory: four to five heap blocks per entry line (list link, entry,
   pair, a string for a value of over 15 characters) with their headers and rounding.
   - A pair keeps its key and value in one block, and an entry holds its pair in itself rather
     than through a pointer (`KeyValue`, `ProfileEntry`): three blocks per entry line.
   - Those three come from a small-object pool (`profile/SmallObjectPool.*`): no header, 8-byte
     rounding, laid out one after the other in the order the file is read, from slabs that the
     system backs with huge pages (this machine's page faults cost several microseconds each).
     The slabs go back to the system when the profile is destroyed. Under AddressSanitizer the
     pool steps aside, so that the sanitizer checks these objects as all others.
3. The load read every line through `getline` and copied each key and value into a string and
   then again into the entry: `EntryReader` (`profile/ProfileText.*`) reads 64 KiB blocks and
   hands out views, so each text is copied once, into its entry.

4. A rewrite zero-filled its two 64 KiB stream buffers before using them; now they are left
   as they come, so a small profile touches only the pages it uses: `perf stat -r 40` counted
   191 page faults per `qsetup set` of a 4 KB profile before and 152 after. At 4 KB the
   figures below are the start of a process, and they spread by several milliseconds from one
   run to the next on this shared machine, both ways.

The class model is unchanged: lists of sections of entries of key/value pairs, each a
`ProfileObject`. It sets the floor on memory: per entry line a list link (40 bytes), an entry
holding its pair (64 bytes) and the text block, about 4 times the size of the line itself.
"""


def load_results(path):
    with open(path) as f:
        return json.load(f)


def size_label(size):
    for unit, factor in (("GB", 2**30), ("MB", 2**20), ("KB", 2**10)):
        if size >= factor and size % factor == 0:
            return "%d %s" % (size // factor, unit)
    return "%d B" % size


def seconds_label(seconds):
    if seconds is None:
        return "-"
    if seconds < 1:
        return "%.1f ms" % (seconds * 1000) if seconds < 0.1 else "%.0f ms" % (seconds * 1000)
    return "%.2f s" % seconds


def find(rows, **match):
    for row in rows:
        if all(row.get(k) == v for k, v in match.items()):
            return row
    return None


def ratio_label(value):
    if value is None:
        return "-"
    return "%.2f×" % value if value < 10 else "%.0f×" % value


def time_table(rows, what, place, tools, sizes):
    present = [t for t in tools if any(r["tool"] == t and r["place"] == place for r in rows)]
    lines = ["| size | " + " | ".join(present) + " |",
             "|---" * (len(present) + 1) + "|"]
    for size in sizes:
        base = find(rows, tool="qsetup", place=place, size=size)
        cells = []
        for tool in present:
            row = find(rows, tool=tool, place=place, size=size)
            if row is None:
                cells.append("not run")
                continue
            text = "%s (CPU %s)" % (seconds_label(row["median_s"]), seconds_label(row["cpu_s"]))
            if tool != "qsetup" and base is not None:
                text += " **%s**" % ratio_label(row["median_s"] / base["median_s"])
            cells.append(text)
        lines.append("| %s | %s |" % (size_label(size), " | ".join(cells)))
    return "\n".join(lines)


def memory_table(rows, tools, sizes):
    tools = [t for t in tools if any(r["tool"] == t for r in rows)]
    lines = ["| size | " + " | ".join(tools) + " |", "|---" * (len(tools) + 1) + "|"]
    for size in sizes:
        cells = []
        for tool in tools:
            row = find(rows, tool=tool, place="tmpfs", size=size)
            if row is None:
                cells.append("not run")
            else:
                mib = row["peak_kib"] / 1024
                cells.append("%.1f MiB (%.3g× file)" % (mib, row["peak_kib"] * 1024 / size))
        lines.append("| %s | %s |" % (size_label(size), " | ".join(cells)))
    return "\n".join(lines)


def throughput_table(rows, sizes):
    tools = [t for t in LOAD_TOOLS if any(r["tool"] == t for r in rows)]
    lines = ["| size | place | " + " | ".join(tools) + " |", "|---" * (len(tools) + 2) + "|"]
    for place in ("disk", "tmpfs"):
        for size in sizes:
            cells = []
            for tool in tools:
                row = find(rows, tool=tool, place=place, size=size)
                cells.append("-" if row is None else "%.3g MB/s" % (size / MIB / row["median_s"]))
            lines.append("| %s | %s | %s |" % (size_label(size), place, " | ".join(cells)))
    return "\n".join(lines)


# Why a target is missed, shown under the table for each target that a run misses.
MISSED_NOTES = {
    "git4k": "`qsetup set` at 4 KB is the start of a C++ program that loads libstdc++ and then "
             "libqsetup.so with dlopen, as the installer does: about 7 to 9 ms of CPU here "
             "against 6 to 7 ms for git, and the figures of both spread by several ms from one "
             "run to the next on this shared machine. A trivial C++ program linked with "
             "`-static-libstdc++ -static-libgcc` starts about 2 ms faster here than the same "
             "program linked to libstdc++.so; doing that for the `qsetup` tool and "
             "libqsetup.so should take about that much off (not measured for them).",
    "crudini4k": "crudini at 4 KB is mostly the start of a Python interpreter (75 ms here); 20× "
                 "would need `qsetup set` under 4 ms, less than git and near what starting any "
                 "dynamically linked program costs on this machine (/bin/true: about 3 ms).",
    "floor4k": "At 4 KB the floor (a C program without libstdc++) is little more than a process "
               "start; `qsetup set` starts the C++ runtime and loads libqsetup.so, and loads the "
               "profile before it rewrites it. The fsyncs on this machine's disk are cheap, so "
               "they do not hide the difference as they would on a slower disk.",
    "floor100m": "At 100 MB `qsetup set` first loads the whole profile into the in-memory copy "
                 "(the Profile facade always does, the installer's INIT included), about 0.5 to 1 "
                 "s here, most of it the system zeroing the 400 MiB the copy takes; the rewrite "
                 "itself (`rewrite only`) is within 2× of the floor.",
    "memory": "The in-memory copy is a list of sections of entries of key/value pairs, each a "
              "ProfileObject with its virtual table: per entry line a list link (40 bytes), an "
              "entry holding its pair (64 bytes) and a block with the key and value. For the "
              "generated profile's lines of 31 bytes on average that is about 4 times the file; "
              "below twice the file would take a different class model.",
}


def targets(results):
    sets = results["set"]
    loads = results["load"]
    verdicts = []
    notes = []

    def add(text, measured, met, note=None):
        verdicts.append("| %s | %s | %s |" % (text, measured,
                                              "not measured" if met is None else
                                              ("**met**" if met else "**missed**")))
        if met is False and note is not None and MISSED_NOTES[note] not in notes:
            notes.append(MISSED_NOTES[note])

    def ratio(tool, other, place, size, rows=sets, key="median_s"):
        a = find(rows, tool=tool, place=place, size=size)
        b = find(rows, tool=other, place=place, size=size)
        if a is None or b is None:
            return None
        return a[key] / b[key]

    r = ratio("git config", "qsetup", "tmpfs", 4096)
    add("tmpfs, 4 KB: `qsetup set` no slower than `git config --file`",
        "git / qsetup = %s" % ratio_label(r) if r else "-", None if r is None else r >= 1,
        "git4k")
    for size in (10 * MIB, 100 * MIB):
        r = ratio("git config", "qsetup", "tmpfs", size)
        add("tmpfs, %s: `qsetup set` at least 5× faster than `git config --file`" %
            size_label(size), "git / qsetup = %s" % ratio_label(r) if r else "-",
            None if r is None else r >= 5)
    for size in results["sizes"]:
        r = ratio("crudini", "qsetup", "tmpfs", size)
        if r is not None:
            add("tmpfs, %s: `qsetup set` at least 20× faster than `crudini --set`" %
                size_label(size), "crudini / qsetup = %s" % ratio_label(r), r >= 20,
                "crudini4k")
    r = ratio("qsetup", "floor", "disk", 4096)
    add("disk, 4 KB: `qsetup set` within 1.5× the rewrite floor",
        "qsetup / floor = %s" % ratio_label(r) if r else "-", None if r is None else r <= 1.5,
        "floor4k")
    r = ratio("qsetup", "floor", "disk", 100 * MIB)
    add("disk, 100 MB: `qsetup set` within 2× the rewrite floor",
        "qsetup / floor = %s" % ratio_label(r) if r else "-", None if r is None else r <= 2,
        "floor100m")
    small = find(sets, tool="rewrite only", place="tmpfs", size=MIB)
    large = find(sets, tool="rewrite only", place="tmpfs", size=100 * MIB)
    if small and large:
        same = abs(large["peak_kib"] - small["peak_kib"]) <= max(1024, 0.05 * small["peak_kib"])
        add("the rewrite streams: same peak memory at 1 MB and 100 MB",
            "%.1f MiB and %.1f MiB" % (small["peak_kib"] / 1024, large["peak_kib"] / 1024), same)
    else:
        add("the rewrite streams: same peak memory at 1 MB and 100 MB", "-", None)
    whole = find(sets, tool="qsetup", place="tmpfs", size=100 * MIB)
    add("`qsetup set` at 100 MB peaks below twice the file's size",
        "%.0f MiB = %.2f× the file" % (whole["peak_kib"] / 1024,
                                        whole["peak_kib"] * 1024 / (100 * MIB)) if whole else "-",
        None if whole is None else whole["peak_kib"] * 1024 < 2 * 100 * MIB, "memory")
    for size in (10 * MIB, 100 * MIB):
        for place in ("disk", "tmpfs"):
            r = ratio("libinih", "qsetup", place, size, rows=loads)
            add("loading, %s, %s: `qsetup get` at least half as fast as libinih per byte" %
                (place, size_label(size)), "libinih time / qsetup time = %s" % ratio_label(r)
                if r else "-", None if r is None else r >= 0.5)
    text = "| target | measured | verdict |\n|---|---|---|\n" + "\n".join(verdicts) + "\n"
    if notes:
        text += "\nWhy the missed ones are missed:\n\n" + "\n".join(
            "- " + note for note in notes) + "\n"
    return text


def before_after(results):
    rows = []
    for what in ("load", "set"):
        for row in results[what]:
            if row["tool"] != "qsetup before":
                continue
            after = find(results[what], tool="qsetup", place=row["place"], size=row["size"])
            rows.append("| `qsetup %s` | %s | %s | %s / %s | %s / %s | %.0f / %.0f MiB |" % (
                "get" if what == "load" else "set", row["place"], size_label(row["size"]),
                seconds_label(row["median_s"]), seconds_label(after["median_s"]),
                seconds_label(row["cpu_s"]), seconds_label(after["cpu_s"]),
                row["peak_kib"] / 1024, after["peak_kib"] / 1024))
    if not rows:
        return ""
    return ("### Before and after, measured in the same run\n\n"
            "| command | place | size | time before / after | CPU before / after | "
            "peak memory before / after |\n|---|---|---|---|---|---|\n" + "\n".join(rows) + "\n")


def duration_label(nanoseconds):
    for unit, factor in (("s", 1e9), ("ms", 1e6), ("µs", 1e3)):
        if nanoseconds >= factor:
            return "%.3g %s" % (nanoseconds / factor, unit)
    return "%.3g ns" % nanoseconds


def micro_table(results):
    lines = ["| benchmark | CPU time per iteration | throughput |", "|---|---|---|"]
    for bench in results.get("micro", []):
        unit = bench.get("time_unit", "ns")
        rate = ""
        if "bytes_per_second" in bench:
            rate = "%.0f MB/s" % (bench["bytes_per_second"] / MIB)
        elif "items_per_second" in bench:
            rate = "%.1f M items/s" % (bench["items_per_second"] / 1e6)
        nanoseconds = bench["cpu_time"] * {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}[unit]
        lines.append("| %s | %s | %s |" % (bench["name"], duration_label(nanoseconds), rate))
    return "\n".join(lines)


def hyperfine_table(results):
    lines = ["| place | tool | median | mean ± stddev | runs |", "|---|---|---|---|---|"]
    for row in results.get("hyperfine", []):
        lines.append("| %s | %s | %s | %s ± %s | %d |" % (
            row["place"], row["tool"], seconds_label(row["median_s"]),
            seconds_label(row["mean_s"]), seconds_label(row["stddev_s"]), row["runs"]))
    return "\n".join(lines)


def plot(results, path):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    figure, axes = plt.subplots(2, 3, figsize=(16, 9))
    panels = [(0, 0, "set", "disk", "median_s", "setting one value, disk"),
              (0, 1, "set", "tmpfs", "median_s", "setting one value, tmpfs"),
              (0, 2, "set", "tmpfs", "peak_kib", "peak memory of setting one value"),
              (1, 0, "load", "disk", "median_s", "loading a profile, disk"),
              (1, 1, "load", "tmpfs", "median_s", "loading a profile, tmpfs"),
              (1, 2, "load", "tmpfs", "peak_kib", "peak memory of loading")]
    for row, column, what, place, key, title in panels:
        axis = axes[row][column]
        tools = SET_TOOLS if what == "set" else LOAD_TOOLS
        for tool in tools:
            points = sorted((r["size"], r[key]) for r in results[what]
                            if r["tool"] == tool and r["place"] == place)
            if not points:
                continue
            xs = [p[0] for p in points]
            ys = [p[1] * 1024 if key == "peak_kib" else p[1] for p in points]
            axis.plot(xs, ys, marker="o", label=tool)
        axis.set_xscale("log")
        axis.set_yscale("log")
        axis.set_title(title)
        axis.set_xlabel("profile size (bytes)")
        axis.set_ylabel("peak memory (bytes)" if key == "peak_kib" else "time (s)")
        axis.grid(True, which="both", alpha=0.3)
        axis.legend(fontsize="small")
    figure.tight_layout()
    figure.savefig(path, dpi=80)


def main(argv):
    if len(argv) != 4:
        sys.exit("usage: report.py RESULTS_JSON OUT_MD OUT_PNG")
    results = load_results(argv[1])
    sizes = results["sizes"]
    machine = results["machine"]
    plot(results, argv[3])
    versions = ", ".join("%s %s" % (k, v) for k, v in machine["versions"].items())
    parts = [
        "# Performance\n",
        "How `qsetup` compares with the tools a user could call from an installer script instead, "
        "on the same profiles, and what its loading and rewriting cost in time and memory. "
        "Generated by `bench/run.sh` (bench/report.py) on %s.\n" % results["finished"],
        "Machine: %s, %d cores, %s of memory, kernel %s; load average %s when the run started "
        "(the machine is shared). Disk: %s; tmpfs: %s. Starting a process from the measuring "
        "script and reaping it takes %s. Peers: %s.\n" % (
            machine.get("cpu", "?"), machine["cores"], machine["memory"], machine["kernel"],
            machine["load_average"], machine["filesystems"]["disk"],
            machine["filesystems"]["tmpfs"], seconds_label(machine["process_start_s"]),
            versions),
        "![time and memory against profile size, log-log](%s)\n" % os.path.basename(argv[3]),
        "## Targets\n",
        targets(results) + "\n",
        "## Setting one value in the middle of the profile\n",
        "Median wall-clock time, CPU time in brackets, and in bold the time relative to "
        "`qsetup set` (above 1×: slower than qsetup).\n",
        "### On the disk\n",
        time_table(results["set"], "set", "disk", SET_TOOLS, sizes) + "\n",
        "### On a tmpfs\n",
        time_table(results["set"], "set", "tmpfs", SET_TOOLS, sizes) + "\n",
        "### hyperfine at 4 KB\n",
        "The 4 KB case, where starting the process is most of the cost, measured again with "
        "hyperfine (`-N`, 5 warm-up runs), setting the same value on every run:\n",
        hyperfine_table(results) + "\n",
        "## Loading a whole profile\n",
        "### On the disk\n",
        time_table(results["load"], "load", "disk", LOAD_TOOLS, sizes) + "\n",
        "### On a tmpfs\n",
        time_table(results["load"], "load", "tmpfs", LOAD_TOOLS, sizes) + "\n",
        "### Per byte\n",
        throughput_table(results["load"], sizes) + "\n",
        "## Peak memory against file size (tmpfs)\n",
        "### Setting one value\n",
        memory_table(results["set"], [t for t in SET_TOOLS if t != "floor"], sizes) + "\n",
        "### Loading\n",
        memory_table(results["load"], LOAD_TOOLS, sizes) + "\n",
        "## Micro-benchmarks\n",
        "Google Benchmark, `qm_micro_bench` (bench/LineRoutinesBench.cpp, "
        "bench/LookupBench.cpp); CPU time per iteration.\n",
        micro_table(results) + "\n",
        SPEED_CHANGES,
        before_after(results),
        METHOD,
        HOW_TO_RUN,
    ]
    with open(argv[2], "w") as f:
        f.write("\n".join(parts))


if __name__ == "__main__":
    main(sys.argv)
