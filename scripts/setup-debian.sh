#!/usr/bin/env bash
# Installs every Debian 12 package that building, running and testing ZORV Data Security
# needs, and nothing when they are all present already. Runs as root or through sudo.
set -euo pipefail

packages=(
    g++ make cmake ninja-build pkg-config git ca-certificates
    qt6-base-dev qt6-svg-dev libgl-dev zlib1g-dev libdeflate-dev
    # lupdate and lrelease: the windows' translation template, and the pseudo-translation test
    qt6-l10n-tools
    libgtest-dev libgmock-dev libbenchmark-dev
    clang libclang-rt-14-dev clang-format dpkg-dev
    fonts-dejavu-core xauth
    # the stub tests look for the window program among the archive's child processes
    procps
    # The keyboard-focus test on a virtual screen with a window manager, keys typed as a keyboard
    xvfb openbox xdotool
    # Printing: the print client's headers; for the printing test a print server with a PDF
    # queue, and the tools that read its PDFs back.
    libcups2-dev cups printer-driver-cups-pdf poppler-utils
    # the desktop's neighbours: manual pages, shell completion, software-centre metadata, package checks
    man-db bash-completion appstream desktop-file-utils lintian
)

missing=()
for package in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${db:Status-Abbrev}' "$package" 2>/dev/null || true)
    [[ "$status" == ii* ]] || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
if [[ $(id -u) -eq 0 ]]; then
    as_root=()
elif command -v sudo >/dev/null 2>&1; then
    as_root=(sudo)
else
    echo "Missing packages (${missing[*]}) and neither root nor sudo is available." >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
