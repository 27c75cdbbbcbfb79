# A user opens Language from the ribbon's "Other" tab, clicks "Install a language…" and
# chooses two files at once in the open dialog (Wine's own, a real X window named
# after the dialog's title): a pack of a new language, Frysk, and notes.json, which
# holds other JSON. The window then reports one line for each, the pack lies byte for
# byte in the languages folder under the code it names, nothing of the other file
# does, and the installed list shows Frysk. The program draws its texts itself, so
# the buttons are found where the window's picture reads their words.
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/../program_lib.sh"
chosen=$E2E_OUT/$(basename "$0" .sh)-chosen
trap 'e2e_stop_programs; pentilay_data_remove; rm -rf "$chosen"' EXIT

# The pack is a real one under another code and name; its file name is not its code.
rm -rf "$chosen" && mkdir -p "$chosen"
sed -e 's/^    "code": "de",$/    "code": "fy",/' -e 's/^    "name": "Deutsch",$/    "name": "Frysk",/' \
  "$e2e_root/src/lang/packs/de.json" >"$chosen/frysk.json"
if ! grep -q '"code": "fy"' "$chosen/frysk.json" || ! grep -q '"name": "Frysk"' "$chosen/frysk.json"; then
  e2e_log "the pack could not be made from de.json"; exit 1
fi
printf '%s\n' '{"title": "Shopping", "items": ["milk", "bread"]}' >"$chosen/notes.json"

pentilay_data_seed '{"settings":{"language_asked":true,"terms_accepted":2},"actions":[]}'
e2e_start pentilay "$PENTILAY_EXE"
window=$(e2e_wait_window Pentilay 30) || { e2e_log "no window titled Pentilay appeared"; exit 1; }
e2e_focus "$window"

click_at() { xdotool mousemove --window "$window" "$1" "$2" click 1; sleep 0.4; }
# "X Y" of the middle of the first word, or else line, of text matching ERE on the
# window's picture whose top lies from y = FROM to above TO, read as e2e_window_text
# reads it (twice the size, hence the halves). tesseract's tsv gives each line's box
# (level 4), then its words' (level 5).
text_position() { # ERE FROM [TO]
  local png=$E2E_OUT/text-position.$$.png
  import -window "$window" png:- 2>/dev/null | convert - -colorspace gray -resize 200% "$png" 2>/dev/null &&
    OMP_THREAD_LIMIT=1 tesseract "$png" - tsv 2>/dev/null | awk -F'\t' -v pattern="$1" -v from="$2" -v to="${3:-100000}" '
      function take(l, t, w, h) {
        if (!found && t / 2 >= from && t / 2 < to) { print int((l + w / 2) / 2), int((t + h / 2) / 2); found = 1 }
      }
      function flush() { if (text ~ pattern) take(left, top, width, height) }
      $1 == 4 { flush(); left = $7; top = $8; width = $9; height = $10; text = "" }
      $1 == 5 { text = text == "" ? $12 : text " " $12; if ($12 ~ pattern) take($7, $8, $9, $10) }
      END { flush(); exit !found }'
  local rc=$?
  rm -f "$png"
  return $rc
}
wait_text_position() { # SECONDS ERE FROM [TO]
  local deadline=$((SECONDS + $1))
  while :; do
    text_position "${@:2}" && return 0
    [ "$SECONDS" -ge "$deadline" ] && break
    sleep 0.3
  done
  e2e_log "after $1 s the window shows no text matching /$2/ from y = $3 to ${4:-the bottom}"
  return 1
}

# The tabs stand under the 32-high title bar, the ribbon's buttons under the tabs.
read -r x y < <(wait_text_position 20 '^Other$' 32 64) || exit 1
click_at "$x" "$y"
read -r x y < <(wait_text_position 10 '^Language$' 64) || exit 1
click_at "$x" "$y"
read -r x install_y < <(wait_text_position 10 'Install a language' 64) || exit 1
click_at "$x" "$install_y"
dialog=$(e2e_wait_window 'Install a language…' 20) || { e2e_log "the open dialog did not appear"; exit 1; }
# The name field has the focus: the folder first, then, once the dialog lists its
# files, the two names.
e2e_focus "$dialog"
xdotool type --delay 30 "$(windows_path "$chosen")"; xdotool key Return
e2e_check "the dialog lists the chosen folder" e2e_wait_text "$dialog" 'frysk\.json' 10 || exit 1
xdotool type --delay 30 '"frysk.json" "notes.json"'; xdotool key Return
closed() { ! xdotool search --onlyvisible --name '^Install a language…$' >/dev/null 2>&1; }
for _ in $(seq 1 100); do closed && break; sleep 0.1; done
e2e_check "the open dialog closed" closed || exit 1
e2e_focus "$window"

e2e_check "the window reports the pack's language installed" e2e_wait_text "$window" 'Language installed: Frysk' 10
e2e_check "and the other file as no language file" \
  e2e_wait_text "$window" 'notes\.json: This file is not a Pentilay language file' 5
languages=$pentilay_data/languages
e2e_check "the pack is in the languages folder byte for byte" cmp "$chosen/frysk.json" "$languages/fy.json"
e2e_check "and nothing else is ($(ls "$languages" 2>/dev/null | tr "\n" " "))" test "$(ls "$languages" 2>/dev/null)" = fy.json
# The installed list ends where the available ones begin; the report is further down.
read -r x available_y < <(wait_text_position 5 '^Available languages$' 64) || exit 1
e2e_check "the installed list shows Frysk" wait_text_position 5 '^Frysk$' 64 "$available_y" >/dev/null
exit "$e2e_failures"
