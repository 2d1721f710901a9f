#!/usr/bin/python3
"""Measures `qsetup` against its peers on the same profiles, on the machine's disk and on a
tmpfs, and writes every figure to OUT/results.json. bench/run.sh calls it after the build.

    compare.py --build BUILD_DIR --out OUT [--sizes 4K,1M,10M,100M] [--baseline QSETUP]

Each command is run as its own process; the time is the wall-clock time from starting it to
reaping it, the CPU time the kernel's figure for that process (wait4). A first run warms the
page cache and sets how many runs fit in the time budget; the median of those runs is the
figure. One more run under GNU time gives the peak memory. Commands that change the profile alternate between two values, so
that every run really changes it (crudini skips the write when nothing changes).
"""

import argparse
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))

# Seconds of measured runs aimed at per command, size and file system, and the bounds on runs.
TIME_BUDGET = 2.0
MIN_RUNS = 3
MAX_RUNS = 20
# A command whose first run takes longer than this is measured by that one run only.
SINGLE_RUN_ABOVE = 8.0

# crudini needs about 100 s and 5 GB for a 100 MB profile, and configparser about half that:
# they are measured up to these sizes only (override with --all-sizes).
PEER_SIZE_CAPS = {"crudini": 10 * 2**20, "configparser": 10 * 2**20}

SEED = 1
SECTION = "middle"
KEY = "target"


def parse_size(text):
    units = {"K": 2**10, "M": 2**20, "G": 2**30}
    return int(float(text[:-1]) * units[text[-1]]) if text[-1] in units else int(text)


def size_label(size):
    for unit, factor in (("G", 2**30), ("M", 2**20), ("K", 2**10)):
        if size >= factor and size % factor == 0:
            return "%d %sB" % (size // factor, unit)
    return "%d B" % size


def run_once(argv, stdout=subprocess.DEVNULL):
    """Runs argv; returns (seconds, cpu seconds, peak KiB)."""
    start = time.perf_counter()
    process = subprocess.Popen(argv, stdout=stdout, stderr=subprocess.PIPE)
    _, status, usage = os.wait4(process.pid, 0)
    seconds = time.perf_counter() - start
    process.returncode = os.waitstatus_to_exitcode(status)
    error = process.stderr.read().decode(errors="replace").strip()
    process.stderr.close()
    if process.returncode != 0:
        raise RuntimeError("%s exited %d: %s" % (" ".join(argv), process.returncode, error))
    return seconds, usage.ru_utime + usage.ru_stime, usage.ru_maxrss


def measure(make_argv):
    """make_argv(i) gives the command line of run i. Returns the figures of the runs."""
    first = run_once(make_argv(0))
    last_run = 0
    if first[0] > SINGLE_RUN_ABOVE:
        samples = [first]
    else:
        runs = max(MIN_RUNS, min(MAX_RUNS, int(TIME_BUDGET / max(first[0], 1e-4))))
        samples = [run_once(make_argv(i + 1)) for i in range(runs)]
        last_run = runs
    times = [s[0] for s in samples]
    last_run += 1
    return {
        "runs": len(samples),
        "median_s": statistics.median(times),
        "min_s": min(times),
        "cpu_s": statistics.median(s[1] for s in samples),
        "peak_kib": peak_memory(make_argv(last_run)),
        "last_run": last_run,
    }


def peak_memory(argv):
    """Peak resident memory in KiB of one more run, as GNU time reports it. The kernel's figure
    for a process started from this script would include this script's own memory, which the
    child has when it starts; time's own is a few hundred KiB."""
    done = subprocess.run(["/usr/bin/time", "-f", "%M"] + argv, stdout=subprocess.DEVNULL,
                          stderr=subprocess.PIPE, text=True)
    if done.returncode != 0:
        raise RuntimeError("%s exited %d: %s" % (" ".join(argv), done.returncode, done.stderr))
    return int(done.stderr.strip().splitlines()[-1])


def filesystem_type(path):
    """The type of the file system `path` is on, from the mount table (the longest mount point
    that contains it)."""
    path = os.path.realpath(path)
    best, kind = "", "?"
    with open("/proc/mounts") as f:
        for line in f:
            fields = line.split()
            point = fields[1]
            inside = path == point or path.startswith(point.rstrip("/") + "/")
            if inside and len(point) >= len(best):
                best, kind = point, fields[2]
    return kind


def value_of_run(i):
    return "value%d" % (i % 2)


def set_commands(tools, path):
    """The commands that set [middle] target in `path`, by tool name."""
    commands = {
        "qsetup": lambda i: [tools["qsetup"], "set", path, SECTION, KEY, value_of_run(i)],
        "git config": lambda i: ["git", "config", "--file", path, SECTION + "." + KEY,
                                 value_of_run(i)],
        "crudini": lambda i: ["crudini", "--set", path, SECTION, KEY, value_of_run(i)],
        "configparser": lambda i: ["/usr/bin/python3", os.path.join(HERE, "configparser_set.py"),
                                   path, SECTION, KEY, value_of_run(i)],
        "floor": lambda i: [tools["rewrite_floor"], path],
        "rewrite only": lambda i: [tools["profile_rewrite"], path, SECTION, KEY,
                                   value_of_run(i)],
    }
    if tools.get("baseline"):
        commands["qsetup before"] = lambda i: [tools["baseline"], "set", path, SECTION, KEY,
                                               value_of_run(i)]
    return commands


def get_commands(tools, path):
    commands = {
        "qsetup": [tools["qsetup"], "get", path, SECTION, KEY],
        "libinih": [tools["inih_load"], path, SECTION, KEY],
        "configparser": ["/usr/bin/python3", os.path.join(HERE, "configparser_get.py"), path,
                         SECTION, KEY],
    }
    if tools.get("baseline"):
        commands["qsetup before"] = [tools["baseline"], "get", path, SECTION, KEY]
    return commands


def check_value(path, value):
    """True when the file holds the key `target` with `value` (in any of the tools' forms)."""
    pattern = re.compile(rb"^\s*target\s*=\s*" + re.escape(value.encode()) + rb"\s*$", re.M)
    with open(path, "rb") as f:
        return pattern.search(f.read()) is not None


def profile_of(size, cache):
    path = os.path.join(cache, "profile-%d-%d.ini" % (size, SEED))
    if not os.path.exists(path):
        subprocess.run(["/usr/bin/python3", os.path.join(HERE, "gen_profile.py"), str(size),
                        path + ".part", str(SEED)], check=True)
        os.rename(path + ".part", path)
    return path


def log(text):
    print(text, flush=True)


def bench_sets(tools, sizes, places, cache, all_sizes):
    results = []
    for place, directory in places.items():
        for size in sizes:
            pristine = profile_of(size, cache)
            for tool, make in set_commands(tools, "").items():
                cap = PEER_SIZE_CAPS.get(tool)
                if cap is not None and size > cap and not all_sizes:
                    continue
                path = os.path.join(directory, re.sub(r"\W", "_", tool) + ".ini")
                shutil.copyfile(pristine, path)
                commands = set_commands(tools, path)
                figures = measure(commands[tool])
                if tool != "floor" and not check_value(path, value_of_run(figures["last_run"])):
                    raise RuntimeError("%s did not set the value in %s" % (tool, path))
                os.unlink(path)
                figures.update({"what": "set", "tool": tool, "size": size, "place": place})
                results.append(figures)
                log("set  %-6s %-8s %-14s %8.4f s  cpu %8.4f s  %9d KiB  (%d runs)" % (
                    place, size_label(size), tool, figures["median_s"], figures["cpu_s"],
                    figures["peak_kib"], figures["runs"]))
    return results


def bench_loads(tools, sizes, places, cache, all_sizes):
    results = []
    for place, directory in places.items():
        for size in sizes:
            path = os.path.join(directory, "load.ini")
            shutil.copyfile(profile_of(size, cache), path)
            for tool, argv in get_commands(tools, path).items():
                cap = PEER_SIZE_CAPS.get(tool)
                if cap is not None and size > cap and not all_sizes:
                    continue
                output = subprocess.run(argv, capture_output=True, text=True, check=True).stdout
                if output.strip() != "old":
                    raise RuntimeError("%s printed %r, not the value" % (tool, output))
                figures = measure(lambda i, argv=argv: argv)
                figures.update({"what": "load", "tool": tool, "size": size, "place": place})
                results.append(figures)
                log("load %-6s %-8s %-14s %8.4f s  cpu %8.4f s  %9d KiB  (%d runs)" % (
                    place, size_label(size), tool, figures["median_s"], figures["cpu_s"],
                    figures["peak_kib"], figures["runs"]))
            os.unlink(path)
    return results


def bench_hyperfine(tools, places, cache, out):
    """hyperfine's view of the 4 KB case, where starting a process is most of the cost."""
    results = []
    for place, directory in places.items():
        pristine = profile_of(4096, cache)
        qsetup_path = os.path.join(directory, "hf-qsetup.ini")
        git_path = os.path.join(directory, "hf-git.ini")
        shutil.copyfile(pristine, qsetup_path)
        shutil.copyfile(pristine, git_path)
        export = os.path.join(out, "hyperfine-%s.json" % place)
        # Both tools rewrite the file on every run, also when the value does not change.
        subprocess.run(["hyperfine", "-N", "--warmup", "5", "--runs", "40", "--export-json",
                        export,
                        "%s set %s %s %s same" % (tools["qsetup"], qsetup_path, SECTION, KEY),
                        "git config --file %s %s.%s same" % (git_path, SECTION, KEY)],
                       check=True, stdout=subprocess.DEVNULL)
        with open(export) as f:
            for entry, tool in zip(json.load(f)["results"], ("qsetup", "git config")):
                results.append({"what": "set", "tool": tool, "place": place, "size": 4096,
                                "median_s": entry["median"], "mean_s": entry["mean"],
                                "stddev_s": entry["stddev"], "runs": len(entry["times"])})
        os.unlink(qsetup_path)
        os.unlink(git_path)
    return results


def machine_facts(places):
    facts = {"cores": os.cpu_count(), "kernel": os.uname().release}
    with open("/proc/cpuinfo") as f:
        for line in f:
            if line.startswith("model name"):
                facts["cpu"] = line.split(":", 1)[1].strip()
                break
    with open("/proc/loadavg") as f:
        facts["load_average"] = f.read().split()[0]
    with open("/proc/meminfo") as f:
        facts["memory"] = f.readline().split(":", 1)[1].strip()
    facts["filesystems"] = {place: filesystem_type(d) for place, d in places.items()}
    versions = {}
    for name, argv in {"git": ["git", "--version"], "crudini": ["crudini", "--version"],
                       "hyperfine": ["hyperfine", "--version"],
                       "python3": ["/usr/bin/python3", "--version"]}.items():
        versions[name] = subprocess.run(argv, capture_output=True, text=True).stdout.strip()
    versions["libinih"] = subprocess.run(["dpkg-query", "-W", "-f=${Version}", "libinih-dev"],
                                         capture_output=True, text=True).stdout.strip()
    facts["versions"] = versions
    start = time.perf_counter()
    for _ in range(20):
        run_once(["/bin/true"])
    facts["process_start_s"] = (time.perf_counter() - start) / 20
    return facts


def micro_benchmarks(tools, out):
    export = os.path.join(out, "micro.json")
    subprocess.run([tools["qm_micro_bench"], "--benchmark_min_time=0.2",
                    "--benchmark_out=" + export, "--benchmark_out_format=json"],
                   check=True, stdout=subprocess.DEVNULL)
    with open(export) as f:
        return json.load(f)["benchmarks"]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--sizes", default="4K,1M,10M,100M")
    parser.add_argument("--tmpfs", default="/dev/shm")
    parser.add_argument("--baseline", help="a qsetup built before a change, measured beside it")
    parser.add_argument("--all-sizes", action="store_true",
                        help="measure crudini and configparser at every size")
    args = parser.parse_args()

    bin_dir = os.path.join(os.path.abspath(args.build), "bin")
    tools = {name: os.path.join(bin_dir, name)
             for name in ("qsetup", "rewrite_floor", "profile_rewrite", "inih_load",
                          "qm_micro_bench")}
    tools["baseline"] = args.baseline
    for name, path in tools.items():
        if path and not os.access(path, os.X_OK):
            sys.exit("compare.py: %s not found at %s" % (name, path))

    out = os.path.abspath(args.out)
    cache = os.path.join(out, "profiles")
    disk = os.path.join(out, "disk")
    tmpfs = os.path.join(args.tmpfs, "qm-bench-%d" % os.getpid())
    for directory in (cache, disk, tmpfs):
        os.makedirs(directory, exist_ok=True)
    places = {"disk": disk, "tmpfs": tmpfs}
    if filesystem_type(disk) == "tmpfs":
        sys.exit("compare.py: %s is a tmpfs; the disk figures need a real disk" % disk)
    if filesystem_type(tmpfs) != "tmpfs":
        sys.exit("compare.py: %s is not a tmpfs (give one with --tmpfs)" % tmpfs)

    sizes = [parse_size(s) for s in args.sizes.split(",")]
    results = {"machine": machine_facts(places), "sizes": sizes,
               "peer_size_caps": {} if args.all_sizes else PEER_SIZE_CAPS}
    try:
        log("== micro-benchmarks")
        results["micro"] = micro_benchmarks(tools, out)
        log("== setting one value")
        results["set"] = bench_sets(tools, sizes, places, cache, args.all_sizes)
        log("== loading a whole profile")
        results["load"] = bench_loads(tools, sizes, places, cache, args.all_sizes)
        log("== hyperfine at 4 KB")
        results["hyperfine"] = bench_hyperfine(tools, places, cache, out)
    finally:
        shutil.rmtree(tmpfs, ignore_errors=True)
    results["finished"] = time.strftime("%Y-%m-%d %H:%M:%S UTC", time.gmtime())
    with open(os.path.join(out, "results.json"), "w") as f:
        json.dump(results, f, indent=1)
    log("results in " + os.path.join(out, "results.json"))


if __name__ == "__main__":
    main()
