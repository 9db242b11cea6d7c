# shellcheck shell=bash disable=SC2034
# Drives the tool's window with xdotool as a user would, on the X display in $DISPLAY, and waits
# for what it does (sourced by the install tests). Positions are the controls' centres in the
# window's client area, in pixels (the layout is fixed: twips / 15).
co2_combo1='495 34'   # 串口号 (Combo1), its text field
co2_combo2='620 34'   # 波特率 (Combo2), its text field
co2_cmdCom='732 40'   # 保存设置
co2_comDoOnce='352 468' # 单次

# Waits for a visible window whose title contains $1 and prints its id.
co2_wait_window() {
    timeout 60 xdotool search --sync --onlyvisible --name "$1" | head -n 1
}

# Clicks the point "$2" (x y) of window $1.
co2_click() {
    # shellcheck disable=SC2086
    xdotool mousemove --sync --window "$1" $2 click 1
}

# Picks the entry $3 of the combo box at "$2" in window $1: opens its list (Alt+Down), finds
# the entry by typing it, takes it with Return.
co2_pick() {
    co2_click "$1" "$2"
    xdotool key --delay 50 alt+Down
    xdotool type --delay 40 "$3"
    xdotool key Return
}

# Waits for the message box titled $1 and closes it with Return.
co2_confirm() {
    local box
    box=$(co2_wait_window "$1") || { echo "no message box \"$1\"" >&2; return 1; }
    xdotool windowfocus --sync "$box" key Return
}

# Polls every 0.1 s until the command succeeds, for at most $1 tenths of a second: things that
# another program does in its own time.
co2_wait_until() {
    local tries=$1
    shift
    until "$@"; do
        tries=$((tries - 1))
        [ "$tries" -gt 0 ] || return 1
        sleep 0.1
    done
}

# Waits until the file $1 exists.
co2_wait_file() {
    co2_wait_until 300 test -e "$1" || { echo "$1 did not appear" >&2; return 1; }
}
