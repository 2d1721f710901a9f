#!/usr/bin/env bash
# Sets up everything, builds the release preset and runs the main job: the installer's
# WRITEOPTIONS through the qsetup tool on a copy of the sample profile, then a few lookups.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"

work=$(mktemp -d "${TMPDIR:-/tmp}/quellmark_demo_XXXXXX")
trap 'rm -rf "$work"' EXIT

# Installed as the installer finds it: the tool in bin/, libqsetup.so in lib/, the dialog
# frontends in lib/quellmark/.
cmake --install build/release --prefix "$work/prefix" >/dev/null
qsetup=$work/prefix/bin/qsetup
profile=$work/quellmark.ini
cp examples/quellmark.ini "$profile"
target=/opt/quellmark

# With a display or a terminal the user picks the options in the startup dialog, and OK writes
# them; without either (or after Cancel) the built-in options are written.
if [[ -n ${DISPLAY:-}${WAYLAND_DISPLAY:-} || (-t 0 && -t 1) ]]; then
    echo
    echo "== qsetup options --profile quellmark.ini --target $target --source $PWD --mode 1"
    "$qsetup" options --profile "$profile" --target "$target" --source "$PWD" --mode 1 \
        --standalone Yes | tee "$work/options.txt"
fi
if ! grep -qx 'dialogResult: Ok' "$work/options.txt" 2>/dev/null; then
    echo
    echo "== qsetup write-options --profile quellmark.ini --target $target --standalone Yes"
    "$qsetup" write-options --profile "$profile" --target "$target" --standalone Yes
fi

echo
echo "== what changed in the copy of examples/quellmark.ini"
echo "   (the options chosen in the dialog, or the built-in ones when no dialog was confirmed;"
echo "   SlaveEnabled and MasterName are never written, and every comment stays)"
diff -u --label examples/quellmark.ini --label quellmark.ini examples/quellmark.ini "$profile" ||
    true

echo
echo "== qsetup get quellmark.ini SECTION KEY   (the file has no [Host Status]: built-in default)"
show() {
    printf '%-36s %s\n' "[$1] $2" "$("$qsetup" get "$profile" "$1" "$2")"
}
show LineFail ShutdownDelay
show EventLogging EventLogName
show Ups Standalone
show Ups SlaveEnabled
show "Line Condition" "Alarm Delay"
show "Host Status" Enabled
