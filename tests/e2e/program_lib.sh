# What the cases that run Pentilay.exe itself share, on top of lib.sh: its data folder
# in the Wine prefix, the helper programs, and a target window of another program
# whose log shows what reached it.
#
#   programs                          the folder of the helper programs
#   pentilay_data                     Pentilay's data folder (%APPDATA%\Pentilay)
#   pentilay_data_seed [STATE-JSON]   an empty data folder, with that state.json when given
#   pentilay_quit_event               sets "Local\PentilayQuit" from another process
#   start_target NAME                 playback_target.exe, logging to $target_log;
#                                     sets target_window
#   target_lines                      the number of lines logged so far
#   target_seen_since MARK LINE SECS  waits for LINE after the first MARK lines
#
# A case removes the data folder again at its end: trap 'e2e_stop_programs; pentilay_data_remove' EXIT

programs=$(dirname "$PENTILAY_TESTS_EXE")/e2e/programs
pentilay_data=$WINEPREFIX/drive_c/users/$(whoami)/AppData/Roaming/Pentilay
own_input_marker=extra=50544c59

pentilay_data_seed() {
  rm -rf "$pentilay_data" && mkdir -p "$pentilay_data"
  [ $# -eq 0 ] || printf '%s' "$1" >"$pentilay_data/state.json"
}
pentilay_data_remove() { rm -rf "$pentilay_data"; }

pentilay_quit_event() { wine "$programs/set_event.exe" 'Local\PentilayQuit'; }

start_target() {
  target_log=$E2E_OUT/$1-target.log
  rm -f "$target_log"
  e2e_start target "$programs/playback_target.exe" "$(windows_path "$target_log")"
  target_window=$(e2e_wait_window "Pentilay playback target" 20) || { e2e_log "the target window did not appear"; return 1; }
}
target_lines() { wc -l <"$target_log"; }
target_seen_since() {
  local i
  for i in $(seq 1 $(($3 * 10))); do
    tail -n +"$(($1 + 1))" "$target_log" | grep -qx -- "$2" && return 0
    sleep 0.1
  done
  return 1
}
