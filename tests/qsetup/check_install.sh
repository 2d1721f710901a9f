#!/usr/bin/env bash
# Installs the qsetup component of a build tree into a scratch prefix and checks what the
# installer relies on: the files in their places, exactly the five entry points exported as
# functions and nothing else, no GUI or terminal library linked, and the installed tool
# finding the installed library beside it.
# Usage: check_install.sh BUILD_DIR
set -euo pipefail

build=$1
prefix=$(mktemp -d "${TMPDIR:-/tmp}/qm_install_XXXXXX")
trap 'rm -rf "$prefix"' EXIT

fail() {
    echo "check_install: $*" >&2
    exit 1
}

cmake --install "$build" --prefix "$prefix" --component qsetup >/dev/null

library=$prefix/lib/libqsetup.so
for file in "$library" "$prefix/include/qsetup.h" "$prefix/bin/qsetup" \
    "$prefix/share/man/man1/qsetup.1"; do
    [[ -f $file ]] || fail "not installed: ${file#"$prefix"/}"
done

# Every defined dynamic symbol, with its type: the five entry points as text (T), nothing more.
exported=$(nm -D --defined-only "$library" | awk '{ print $(NF-1), $NF }' | sort)
expected=$(printf '%s\n' "T END" "T INIT" "T RUNOPTIONSDLG" "T SET" "T WRITEOPTIONS")
if [[ $exported != "$expected" ]]; then
    fail "libqsetup.so defines other symbols than the five entry points:"$'\n'"$exported"
fi

# The dialog frontends are loaded only when a dialog is shown; the library itself must load on
# a machine without any GUI or terminal library.
linked=$(ldd "$library")
if grep -Eiq 'libQt|libgtk|libgdk|libX11|libxcb|libwayland|libGL|libEGL|ncurses|libtinfo|libnewt|libslang|libpanel|libmenu|libform' <<<"$linked"; then
    fail "libqsetup.so links a GUI or terminal library:"$'\n'"$linked"
fi
if grep -q 'not found' <<<"$linked"; then
    fail "libqsetup.so has unresolved dependencies:"$'\n'"$linked"
fi

# The installed tool loads the installed library from ../lib, with no help from the environment.
profile=$prefix/quellmark.ini
printf '[Ups]\nPortName=COM2\n' >"$profile"
env -u LD_LIBRARY_PATH "$prefix/bin/qsetup" set "$profile" Ups PortName COM1 ||
    fail "the installed qsetup set failed"
env -u LD_LIBRARY_PATH "$prefix/bin/qsetup" write-options --profile "$profile" \
    --target /opt/ups --standalone No || fail "the installed qsetup write-options failed"
value=$("$prefix/bin/qsetup" get "$profile" EventLogging EventLogName)
[[ $value == /opt/ups/ ]] || fail "EventLogName after write-options is '$value', not '/opt/ups/'"
echo "check_install: the installed library and tool are as the installer expects"
