# A user adds a "Detect sound" action from the ribbon's ADD ACTION group, listening to
# the microphone and waiting for a specific sound, which comes from a WAV file chosen in
# Wine's open dialog: Wine's capture devices have no peak meter, so the form's own
# recorder cannot listen. Apply keeps it. F9 then plays the macro, which waits while a
# private sound server's default source (Wine's default capture device) is silent and
# hears the signal once it plays into the server: the status bar says "Playback
# finished". The file is one second of that signal: its tones, trimmed out of it,
# match every second of what plays.
#
# The window stands at 250,150 in its 1100 x 700 size. The form's choices are clicked
# by their words; Apply, the primary button, by its colour.
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/../program_lib.sh"
source "$(dirname "$0")/../sound_lib.sh"
trap 'e2e_stop_programs; pentilay_data_remove; sound_stop' EXIT

sound_start_server || exit 1
sample_wav=$sound_dir/sample.wav
sound_signal_wav "$sample_wav" 1 || exit 1
pentilay_data_seed '{"settings":{"language_asked":true,"terms_accepted":2},"actions":[]}'
pentilay_open_window || exit 1
sleep 1 # the hook thread installs its hooks; the first frame is drawn

click_at() { xdotool mousemove --window "$window" "$1" "$2" click 1; sleep 0.5; }
apply_centre() { # [from-y]
  local found x y w h
  found=$(pentilay_settled_primary_button "$window" "${1:-0}") || return 1
  read -r x y w h <<<"$found"
  echo "$((x + w / 2)) $((y + h / 2))"
}
# The open dialog has no title of its own: it is the program's other visible window
# that is wider than its hidden helper windows.
wait_dialog() { # seconds
  local id width
  for _ in $(seq 1 $(($1 * 10))); do
    for id in $(xdotool search --onlyvisible --class '^pentilay\.exe$' 2>/dev/null); do
      [ "$id" != "$window" ] || continue
      width=$(xdotool getwindowgeometry --shell "$id" 2>/dev/null | sed -n 's/^WIDTH=//p')
      [ "${width:-0}" -ge 300 ] && { echo "$id"; return 0; }
    done
    sleep 0.1
  done
  return 1
}

click_words() { e2e_click_text "$window" "$1" 15 && sleep 0.5; }
# The "Record and edit" tab, Detect, its "Detect sound" row; then the microphone.
click_words "Record and edit" || exit 1
click_at 455 100
click_words "Detect sound" || exit 1
read -r ax ay < <(apply_centre) || { e2e_log "the editor did not open"; exit 1; }
click_words "The microphone" || exit 1
click_words "Choose a sound" || exit 1

dialog=$(wait_dialog 20) || { e2e_log "the open dialog did not appear"; exit 1; }
e2e_focus "$dialog" # its file name field has the focus
xdotool type --delay 30 "$(windows_path "$sample_wav")"
xdotool key Return
e2e_check "the form shows the sound from the file" e2e_wait_text "$window" 'Recorded sound' 20 || exit 1

# The form with a sound is taller, and the sound's outline is drawn in the accent
# colour: Apply is found again below where it stood, as the form only grew.
e2e_focus "$window"
read -r ax ay < <(apply_centre $((ay - 20))) || { e2e_log "the editor's Apply was lost"; exit 1; }
click_at "$ax" "$ay"
e2e_check "the sound wait with its sample reached state.json" \
  wait_saved '"type":"Sound",.*"source":"Microphone".*"sample":"[^"]+"' 5 || exit 1
echo "--- the saved macro"; saved_actions | cut -c 1-300

# F9 while the server's source is silent: the macro plays and keeps waiting (3 s of
# it), then hears the signal once it plays.
e2e_focus "$window"
xdotool key F9
e2e_check "the macro plays" e2e_wait_text "$window" 'Playing.*Detect sound' 15 || exit 1
sleep 3
e2e_check "nothing heard, the macro still waits" e2e_wait_text "$window" 'Playing.*Detect sound' 1
sound_play_signal 120 || exit 1
e2e_check "the macro heard the sound and finished" e2e_wait_text "$window" 'Playback finished' 60
exit "$e2e_failures"
