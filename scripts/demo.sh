#!/usr/bin/env bash
# Installs what is missing, builds, and starts the media manager on a demo printer of the
# bundled demo spooler. Pass another queue name of build/demo/printers.ini to choose it;
# without a display the program runs under Xvfb.
# The demo printers are printer simulators on the ports build/demo/printers.ini maps in
# [Ports]: what each received is in build/demo/ports/<port>.log (one JSON line per frame).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/bootstrap.sh
cmake --preset default
cmake --build --preset default
export QLX_PRINTERS="$PWD/build/demo/printers.ini"
# Without a runtime folder (a root shell, ssh without a login session) Qt warns on every start;
# the program gets a private one that goes when it ends.
own_runtime=""
if [[ -z "${XDG_RUNTIME_DIR:-}" ]]; then
  XDG_RUNTIME_DIR=$(mktemp -d)
  chmod 700 "$XDG_RUNTIME_DIR"
  export XDG_RUNTIME_DIR
  own_runtime=$XDG_RUNTIME_DIR
fi
printer=${1:-"Demo LT-5300E"}
shift || true

ports="$PWD/build/demo/ports"
mkdir -p "$ports"
simulators=()
clean_up() {
  for pid in "${simulators[@]}"; do kill -TERM "$pid" 2>/dev/null || true; done
  for pid in "${simulators[@]}"; do wait "$pid" 2>/dev/null || true; done
  [[ -z "$own_runtime" ]] || rm -rf "$own_runtime"
}
trap clean_up EXIT
for port in usb001 usb002 usb003 usb004; do
  build/bin/printer-sim --usb "$ports/$port" --log "$ports/$port.log" &
  simulators+=($!)
done
build/bin/printer-sim --serial "$ports/com3" --log "$ports/com3.log" &
simulators+=($!)
echo "demo: printer simulators log what they receive to $ports/*.log"

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && "${QT_QPA_PLATFORM:-}" != offscreen ]]; then
  xvfb-run -a build/bin/qlx5srct "$printer" "$@"
else
  build/bin/qlx5srct "$printer" "$@"
fi
