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
pentilay_open_window || exit 1

# The tabs stand under the 32-high title bar, the ribbon's buttons under the tabs.
click() { e2e_click_text "$window" "$@" && sleep 0.4; }
click Other 20 32 64 || exit 1
click Language 10 64 || exit 1
click "Install a" 10 64 || exit 1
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
read -r _ available_y < <(e2e_wait_text_at "$window" "Available languages" 5 64) || exit 1
e2e_check "the installed list shows Frysk" e2e_wait_text_at "$window" Frysk 5 64 "$available_y" >/dev/null
exit "$e2e_failures"
