#!/usr/bin/env python3
"""Writes a profile of about SIZE bytes to OUT, the same bytes for the same SIZE and SEED.

    gen_profile.py SIZE OUT [SEED]

SIZE is a number of bytes with an optional K, M or G suffix (powers of 1024): 4K, 1M, 100M.

The profile looks like a real one grown large: numbered sections of 4 to 40 entries, a comment
now and then, blank lines between sections, keys and values of varying length. Every line is one
that all the tools compared in bench/run.sh read the same way: section names and keys are letters
and digits, values are words, numbers and paths without quotes, backslashes, "%", "#" or ";", and
no line is longer than 200 bytes (libinih's line limit).

The section "middle" with the key "target" (value "old") sits at the middle of the file, so that
setting one value there makes every tool read half the file before the change and copy the other
half after it. A file of at least 100 bytes always has it.
"""

import random
import sys

WORDS = (
    "alarm battery delay line power host port board device interval message serial "
    "master slave notify enabled disabled status retry limit queue timer log events "
    "warning shutdown standby restart signal online offline network primary backup"
).split()

MIDDLE_SECTION = "[middle]\n"
MIDDLE_ENTRY = "target = old\n"


def parse_size(text):
    units = {"K": 1024, "M": 1024**2, "G": 1024**3}
    suffix = text[-1:].upper()
    if suffix in units:
        return int(float(text[:-1]) * units[suffix])
    return int(text)


def value_text(rng):
    kind = rng.random()
    if kind < 0.3:
        return str(rng.randrange(0, 100000))
    if kind < 0.45:
        return "/opt/ups/%s%d.log" % (rng.choice(WORDS), rng.randrange(1000))
    return " ".join(rng.choice(WORDS) for _ in range(rng.randrange(1, 9)))


def section_lines(rng, number):
    lines = ["[section%06d]\n" % number]
    for index in range(rng.randrange(4, 41)):
        if rng.random() < 0.05:
            lines.append("; %s\n" % " ".join(rng.choice(WORDS) for _ in range(rng.randrange(2, 10))))
        key = "%s%d" % (rng.choice(WORDS), index)
        lines.append("%s = %s\n" % (key, value_text(rng)))
    lines.append("\n")
    return "".join(lines)


def generate(size, out, seed):
    rng = random.Random(seed)
    written = 0
    number = 0
    middle_done = size < 100
    chunk = []
    chunk_bytes = 0
    header = "; generated profile, %d bytes, seed %d\n\n" % (size, seed)
    out.write(header)
    written += len(header)
    while True:
        if not middle_done and written + chunk_bytes >= size // 2:
            text = MIDDLE_SECTION + MIDDLE_ENTRY + "\n"
            chunk.append(text)
            chunk_bytes += len(text)
            middle_done = True
        text = section_lines(rng, number)
        number += 1
        if written + chunk_bytes + len(text) > size:
            break
        chunk.append(text)
        chunk_bytes += len(text)
        if chunk_bytes > 1 << 20:
            out.write("".join(chunk))
            written += chunk_bytes
            chunk = []
            chunk_bytes = 0
    # Comment lines of at most 100 bytes fill the rest, so that the size comes out exact.
    rest = size - written - chunk_bytes
    while rest >= 2:
        length = min(rest, 100)
        if rest - length == 1:
            length -= 1
        chunk.append(";" + "x" * (length - 2) + "\n")
        rest -= length
    out.write("".join(chunk))


def main(argv):
    if len(argv) not in (3, 4):
        sys.stderr.write("usage: gen_profile.py SIZE OUT [SEED]\n")
        return 2
    size = parse_size(argv[1])
    seed = int(argv[3]) if len(argv) == 4 else 1
    with open(argv[2], "w", encoding="ascii", newline="\n") as out:
        generate(size, out, seed)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
