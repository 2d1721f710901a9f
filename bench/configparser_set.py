#!/usr/bin/python3
"""configparser_set.py PROFILE SECTION KEY VALUE: the read-set-write a user would write with
Python's configparser, the peer of `qsetup set` in bench/run.sh. Writes the file in place, as
such scripts do (no temporary file, no fsync), and drops comments and letter case of keys, as
configparser does."""

import configparser
import sys

path, section, key, value = sys.argv[1:5]
parser = configparser.ConfigParser(interpolation=None)
if not parser.read(path):
    sys.exit("configparser_set: cannot read " + path)
parser.set(section, key, value)
with open(path, "w") as out:
    parser.write(out)
