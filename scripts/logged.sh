# shellcheck shell=bash
# Sourced by the scripts that run long commands.
#
# logged LOG TITLE COMMAND...: runs the command, or a shell function, with all its output in LOG, and
# shows one line in its place: the title and where the output goes, and on a terminal the latest
# line of that output, then "done". When the command fails, the end of LOG follows. Returns the
# command's status.
logged() {
  local log=$1 title=$2 status=0
  shift 2
  mkdir -p "$(dirname "$log")"
  local shown line
  shown=$(realpath -m --relative-base=. "$log")
  line="$title, details in $shown"
  if [[ -t 2 ]]; then
    "$@" </dev/null >"$log" 2>&1 &
    local command=$!
    while kill -0 "$command" 2>/dev/null; do
      local latest width
      latest="$line: $(tail -n 1 "$log" | tr -c '[:print:]' ' ')"
      width=$(($(tput cols 2>/dev/null || echo 80) - 1))
      printf '\r\033[K%s' "${latest:0:width}" >&2
      sleep 0.3
    done
    wait "$command" || status=$?
    local outcome="done"
    ((status == 0)) || outcome=failed
    printf '\r\033[K%s\n' "$line: $outcome" >&2
  else
    echo "$line" >&2
    "$@" </dev/null >"$log" 2>&1 || status=$?
  fi
  if ((status)); then
    echo "The end of $shown:" >&2
    tail -n 40 "$log" >&2
  fi
  return "$status"
}
