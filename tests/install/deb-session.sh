#!/usr/bin/env bash
# One user's session with the installed package (run by test-deb.sh under xvfb-run, as that
# user): the installed virtual sensor on COM4 of the user's configuration folder, /usr/bin/co2tool
# started, COM4 at 9600 picked and saved as a user does it; then the trend window, which the
# installed copy loads from its library folder, opened with Ctrl+T.
set -euo pipefail
source "$(dirname "$0")/window-driver.sh"
config=${XDG_CONFIG_HOME:-$HOME/.config}/co2tool
work=$(mktemp -d)
pids=()
finish() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap finish EXIT

# The installed program names the per-user folder as the one in use, before it has been made.
/usr/bin/co2tool --help | grep -qF "kept in $config" || { /usr/bin/co2tool --help; echo "--help names another folder" >&2; exit 1; }
/usr/bin/co2tool --version | grep -qx 'co2tool [0-9.]*' || { echo "--version: $(/usr/bin/co2tool --version)" >&2; exit 1; }

mkdir -p "$config/ports"
co2tool-virtual-sensor --link "$config/ports/COM4" >"$work/sensor.log" 2>&1 </dev/null &
pids+=($!)
co2_wait_until 100 grep -q '^ready' "$work/sensor.log" \
    || { cat "$work/sensor.log"; echo "virtual sensor not ready" >&2; exit 1; }

/usr/bin/co2tool >"$work/tool.log" 2>&1 </dev/null &
pids+=($!)
window=$(co2_wait_window KT4819P) || { cat "$work/tool.log"; echo "no window" >&2; exit 1; }
co2_pick "$window" "$co2_combo1" COM4
co2_pick "$window" "$co2_combo2" 9600
co2_click "$window" "$co2_cmdCom"
co2_confirm 系统提示
co2_wait_file "$config/comm.set"
xdotool windowfocus --sync "$window" key ctrl+t
co2_wait_window 趋势与统计 >/dev/null || { cat "$work/tool.log"; echo "no trend window" >&2; exit 1; }
