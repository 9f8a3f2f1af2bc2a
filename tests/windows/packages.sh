#!/bin/bash
# The Windows packages under wine, each playing the menu and options golden
# script, whose state lines must be byte for byte those of the Linux build's
# run (LINUX_STATE):
#
#   zip        unpacked into a folder whose path has spaces and letters
#              outside ASCII, and played from there, its data found beside
#              the program
#   installer  installed silently into Program Files (a Start-menu entry and
#              an uninstall entry), played from there, saving into
#              %APPDATA%\Gloamhall; then uninstalled silently, which leaves
#              nothing but those saves
#
#   tests/windows/packages.sh BUILD_WINDOWS LINUX_STATE   (with wine's prefix running)
set -u
build=${1:?build-windows folder}
linux_state=${2:?the state lines of the Linux run}
here=$(dirname "$0")
script=$here/../golden/menu_options.txt
ticks=$(sed 's/#.*//' "$script" | awk '{ s += $1 } END { print s }')
work=$(mktemp -d)
die() { echo "windows packages: $*" >&2; echo "kept: $work" >&2; exit 1; }
play() {
    local game=$1 state=$2
    shift 2
    wine "$game" --headless --seed 1 --input "$script" --ticks "$ticks" --frame-hash --state "$state" "$@" \
        >"$state.log" 2>&1 || die "$game ended with status $?: $(tail -n 5 "$state.log")"
    local departs
    departs=$(cmp "$state" "$linux_state" 2>&1) || die "$game: the state lines are not those of Linux: $departs"
}

zip=$(ls "$build"/gloamhall-*-windows-x64.zip)
folder="$work/Spiele für Yomika – 夜の館"
mkdir -p "$folder"
(cd "$folder" && unzip -q "$zip") || die "cannot unpack $zip"
game=$(ls "$folder"/gloamhall-*/gloamhall.exe)
for file in LICENSE.txt CREDITS.txt README.txt data/pic/title.tad; do
    [ -f "${game%/*}/$file" ] || die "the zip holds no $file"
done
play "$game" "$folder/state.jsonl" --save "$folder/save"
[ -s "$folder/save/system/system.rec" ] || die "the game from the zip saved nothing in $folder/save"
echo "zip: played from $folder"

drive=$WINEPREFIX/drive_c
installed="$drive/Program Files/Gloamhall"
menu_entry="$drive/ProgramData/Microsoft/Windows/Start Menu/Programs/Gloamhall-Demo.lnk"
saves="$drive/users/$(id -un)/AppData/Roaming/Gloamhall"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Gloamhall'
wine "$(ls "$build"/gloamhall-*-windows-x64-setup.exe)" /S >"$work/setup.log" 2>&1 || die "the installer failed"
for file in gloamhall.exe uninstall.exe README.txt data/pic/title.tad; do
    [ -f "$installed/$file" ] || die "the installer put no $file into $installed"
done
[ -f "$menu_entry" ] || die "no Start-menu entry"
wine reg query "$uninstall_key" /v DisplayName >/dev/null 2>&1 || die "no uninstall entry in the registry"
play 'C:\Program Files\Gloamhall\gloamhall.exe' "$work/installed.jsonl"
[ -s "$saves/system/system.rec" ] || die "the installed game saved nothing in %APPDATA%\\Gloamhall"
wine "$installed/uninstall.exe" /S >"$work/uninstall.log" 2>&1 || die "the uninstaller failed"
# The uninstaller goes on from a copy of itself in the temporary folder.
for _ in $(seq 300); do
    [ -e "$installed" ] || break
    sleep 0.1
done
[ -e "$installed" ] && die "the uninstaller left $(cd "$installed" && find . | head -n 5 | tr '\n' ' ')"
[ -e "$menu_entry" ] && die "the uninstaller left the Start-menu entry"
wine reg query "$uninstall_key" >/dev/null 2>&1 && die "the uninstaller left its registry entry"
[ -s "$saves/system/system.rec" ] || die "the uninstaller took the player's saves"
echo "installer: installed, played, uninstalled; the saves stay in %APPDATA%\\Gloamhall"
rm -rf "$work"
