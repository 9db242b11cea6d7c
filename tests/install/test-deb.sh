#!/usr/bin/env bash
# install.deb: installs dist/co2tool_*.deb with apt-get, then, as root (with a home of its own)
# and as an ordinary user made for the test, saves COM4 at 9600 in /usr/bin/co2tool's window
# against the installed virtual sensor (deb-session.sh) and checks that comm.set holds exactly
# 34 2C 39 36 30 30 0D 0A in that user's configuration folder and that nothing was written
# beside the program; then removes the package and checks that nothing of it is left.
# Run as root after scripts/package.sh deb.
set -euo pipefail
cd "$(dirname "$0")/../.."
[ "$(id -u)" -eq 0 ] || { echo "test-deb.sh installs a package and adds a user: run it as root" >&2; exit 1; }
deb=$(ls dist/co2tool_*.deb)
user=co2tool-test
scripts/install-missing.sh xvfb xauth xdotool fonts-wqy-microhei

apt_get() {
    local tries=0
    until DEBIAN_FRONTEND=noninteractive apt-get -q "$@"; do
        tries=$((tries + 1))
        [ "$tries" -lt 10 ] || return 1
        echo "apt-get busy, trying again" >&2
        sleep 10
    done
}

work=$(mktemp -d)
chmod 755 "$work"
cleanup() {
    userdel -r "$user" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
cp tests/install/deb-session.sh tests/install/window-driver.sh "$work"/

apt_get install -y --reinstall "./$deb"
dpkg-query -W -f='${Status}\n' co2tool | grep -q "install ok installed"
dpkg -L co2tool >"$work/files"
touch "$work/stamp"

check_session() { # who config_dir
    local file=$2/comm.set
    [ "$(od -An -tx1 "$file" | tr -d ' \n')" = 342c393630300d0a ] \
        || { echo "$1: $file holds $(od -An -tx1 "$file")" >&2; exit 1; }
    [ "$(stat -c %U "$file")" = "$1" ] || { echo "$1: $file belongs to $(stat -c %U "$file")" >&2; exit 1; }
    local beside
    beside=$(find /usr/bin -newer "$work/stamp" 2>/dev/null || true)
    [ -z "$beside" ] || { echo "$1: written beside the program: $beside" >&2; exit 1; }
    echo "$1: $file holds 34 2C 39 36 30 30 0D 0A"
}

# root, in a home of its own so that the machine's own settings stay untouched.
root_home=$work/root-home
mkdir "$root_home"
env -u XDG_CONFIG_HOME HOME="$root_home" xvfb-run -a -s "-screen 0 1280x1024x24" bash "$work/deb-session.sh"
check_session root "$root_home/.config/co2tool"

userdel -r "$user" 2>/dev/null || true
useradd --create-home --shell /bin/sh "$user"
user_home=$(getent passwd "$user" | cut -d: -f6)
runuser -u "$user" -- env -u XDG_CONFIG_HOME HOME="$user_home" \
    xvfb-run -a -s "-screen 0 1280x1024x24" bash "$work/deb-session.sh"
check_session "$user" "$user_home/.config/co2tool"

apt_get remove --purge -y co2tool
if dpkg-query -W -f='${Status}\n' co2tool 2>/dev/null | grep -q "installed"; then
    echo "co2tool is still installed" >&2; exit 1
fi
while read -r path; do
    [ -d "$path" ] || [ ! -e "$path" ] || { echo "left after removal: $path" >&2; exit 1; }
done <"$work/files"
echo "install.deb: passed"
