#!/usr/bin/env bash
# The menu entry and the software-centre metadata are valid as the desktop's own tools check them.
set -euo pipefail
folder=$1
appstreamcli validate --no-net --pedantic "$folder/org.zorv.zorvds.metainfo.xml"
desktop-file-validate "$folder/zorv-ds.desktop"
grep -qx "Exec=zorv-ds %F" "$folder/zorv-ds.desktop"
echo "desktop entry and metainfo are valid"
