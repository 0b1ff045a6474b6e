# Sourced by the scripts that build before they run: `quietly CMD...` runs a build step
# without its output, but a failing step shows it (compiler errors go to stdout).
quietly() {
  local log
  log=$(mktemp)
  if ! "$@" >"$log" 2>&1; then
    cat "$log"
    rm -f "$log"
    echo "$(basename "$0"): failed: $*" >&2
    return 1
  fi
  rm -f "$log"
}
