#!/usr/bin/python3
"""configparser_get.py PROFILE SECTION KEY: loads a whole profile with Python's configparser and
prints one value, the peer of `qsetup get` in bench/run.sh."""

import configparser
import sys

path, section, key = sys.argv[1:4]
parser = configparser.ConfigParser(interpolation=None)
if not parser.read(path):
    sys.exit("configparser_get: cannot read " + path)
print(parser.get(section, key))
