#!/usr/bin/env bash
# windows.installer and windows.zip, under Wine on an X display (run by scripts/windows/build.sh
# under xvfb-run), in a Wine prefix of their own:
# - dist/co2tool-<version>-setup.exe /S installs silently; the installed exe, with comm.set in
#   the user's folder %LOCALAPPDATA%\co2tool naming COM5, reads the virtual sensor on COM5 when
#   "单次" is clicked and writes nothing beside itself; its uninstaller removes it all.
# - the zip's exe, unpacked into a writable folder, saves COM5 from its window into comm.set
#   beside itself and not into the user's folder.
set -euo pipefail
source "$(dirname "$0")/../../scripts/windows/env.sh"
cd "$co2_root"
export WINEPREFIX=$co2_root/build-windows/wine-install
source scripts/windows/wine-session.sh
source tests/install/window-driver.sh
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$win_build/CMakeCache.txt")
setup=dist/co2tool-$version-setup.exe
zip=dist/co2tool-$version-windows-x64.zip
work=$win_build/install-test
rm -rf "$work"
mkdir -p "$work"

fail() { echo "$*" >&2; exit 1; }

# A Windows path as the Unix one of this prefix.
unix_path() { "$wine" winepath -u "$1" 2>/dev/null | tr -d '\r'; }
windows_variable() { "$wine" cmd /c echo "%$1%" 2>/dev/null | tr -d '\r'; }

start_sensor 5 "$work/sensor.log"
settings=$(unix_path "$(windows_variable LOCALAPPDATA)")/co2tool
rm -rf "$settings"

# Starts the exe $1 in the background (its Wine process in $tool_pid) and waits for its window.
start_tool() {
    "$wine" "$1" >"$work/tool.log" 2>&1 </dev/null &
    tool_pid=$!
    pids+=("$tool_pid")
    window=$(co2_wait_window KT4819P) || { cat "$work/tool.log"; fail "no window of $1"; }
}

tool_ended() { ! kill -0 "$tool_pid" 2>/dev/null; }

# Asks the tool to close as Windows would at log-off, and waits for it.
stop_tool() {
    "$wine" taskkill /im co2tool.exe >/dev/null 2>&1 || true
    co2_wait_until 300 tool_ended || fail "the tool did not close"
}

echo "windows.installer: $setup /S"
"$wine" "$setup" /S </dev/null >"$work/setup.log" 2>&1 || { cat "$work/setup.log"; fail "the installer failed"; }
install_dir=$(unix_path "$(windows_variable ProgramW6432)")/co2tool
start_menu=$(unix_path "$(windows_variable ProgramData)")/Microsoft/Windows/Start\ Menu/Programs
for file in co2tool.exe co2tool.installed uninstall.exe README.md LICENSE.txt; do
    [ -f "$install_dir/$file" ] || fail "the installer left no $file in $install_dir"
done
[ -f "$start_menu/红外二氧化碳传感器工具软件.lnk" ] || fail "no Start-menu entry in $start_menu"
"$wine" reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\co2tool' /v UninstallString \
    >/dev/null 2>&1 || fail "no uninstall entry in the registry"

help=$("$wine" "$install_dir/co2tool.exe" --help 2>/dev/null | tr -d '\r')
grep -qiF "kept in $(windows_variable LOCALAPPDATA)\co2tool" <<<"$help" || fail "--help of the installed exe: $help"
[ "$("$wine" "$install_dir/co2tool.exe" --version 2>/dev/null | tr -d '\r')" = "co2tool $version" ] \
    || fail "--version of the installed exe is not co2tool $version"
status=0
"$wine" "$install_dir/co2tool.exe" --no-such-option >/dev/null 2>&1 || status=$?
[ "$status" = 2 ] || fail "an unknown option ended the installed exe with $status, not 2"

mkdir -p "$settings"
printf '5,19200\r\n' >"$settings/comm.set"
start_tool "$install_dir/co2tool.exe"
answered() { grep -c ' request .* reply ' "$work/sensor.log" || true; }
answered_more_than() { [ "$(answered)" -gt "$1" ]; }
answered_before=$(answered)
co2_click "$window" "$co2_comDoOnce"
co2_wait_until 100 answered_more_than "$answered_before" \
    || { cat "$work/sensor.log" "$work/tool.log"; fail "the installed tool read nothing from COM5"; }
stop_tool
[ ! -e "$install_dir/comm.set" ] || fail "the installed tool wrote comm.set beside itself"
echo "windows.installer: the installed co2tool.exe read the virtual sensor on COM5: $(grep ' reply ' "$work/sensor.log" | tail -n 1)"

"$wine" "$install_dir/uninstall.exe" /S </dev/null >/dev/null 2>&1
# The uninstaller runs from a copy of itself, apart from the call.
co2_wait_until 300 test ! -e "$install_dir" || fail "the uninstaller left $install_dir: $(ls "$install_dir")"
[ ! -e "$start_menu/红外二氧化碳传感器工具软件.lnk" ] || fail "the uninstaller left the Start-menu entry"
if "$wine" reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\co2tool' >/dev/null 2>&1; then
    fail "the uninstaller left the registry entry"
fi
echo "windows.installer: uninstalled"

echo "windows.zip: $zip"
rm -rf "$settings"
portable=$work/portable
mkdir -p "$portable"
(cd "$portable" && cmake -E tar xf "$co2_root/$zip")
exe=$(ls "$portable"/*/co2tool.exe)
start_tool "$exe"
co2_pick "$window" "$co2_combo1" COM5
co2_pick "$window" "$co2_combo2" 9600
co2_click "$window" "$co2_cmdCom"
co2_confirm 系统提示
comm_set=$(dirname "$exe")/comm.set
co2_wait_file "$comm_set"
stop_tool
[ "$(od -An -tx1 "$comm_set" | tr -d ' \n')" = 352c393630300d0a ] || fail "comm.set holds $(od -An -tx1 "$comm_set")"
[ ! -e "$settings/comm.set" ] || fail "the portable tool wrote $settings/comm.set"
echo "windows.zip: comm.set beside the exe holds 35 2C 39 36 30 30 0D 0A"
