#!/usr/bin/env bash
# Installs the Debian packages the project builds and tests with, and any further packages named
# as arguments (bench/run.sh adds its peers that way). Idempotent: packages that are already
# there are left alone, and the package lists are refreshed only when something is missing.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkgconf
    libgtest-dev libgmock-dev googletest libbenchmark-dev
    qt6-base-dev libgl-dev
    libncurses-dev
    clang libclang-rt-14-dev
    tmux
    "$@"
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done

if ((${#missing[@]} > 0)); then
    if [[ $(id -u) -ne 0 ]]; then
        echo "setup: missing packages ${missing[*]}; run this script as root to install them" >&2
        exit 1
    fi
    echo "setup: installing ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
