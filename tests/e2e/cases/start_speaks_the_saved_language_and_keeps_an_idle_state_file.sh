# A first start with a saved state file that holds the language "de", byte order
# marks and a key macro of the older form: the German pack is written into the
# languages folder, byte for byte the built-in one, before the window opens; a run
# that changes nothing leaves state.json exactly as it was, even after the Quit event
# (which another process sets) has saved and ended the program with code 0.
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/../program_lib.sh"
trap 'e2e_stop_programs; pentilay_data_remove' EXIT

data=$pentilay_data
pentilay_data_seed "$(printf '\xEF\xBB\xBF{"settings":{"language":"de"},"key_macros":{"enabled":true,"list":[{"vk":76,"name":"Old","actions":[{"type":"Wait","ms":5}]}]}}')"
cp "$data/state.json" "$E2E_OUT/seeded-state.json"

e2e_start pentilay "$PENTILAY_EXE"
e2e_wait_window Pentilay 30 >/dev/null || { e2e_log "no window titled Pentilay appeared"; exit 1; }
e2e_check "de.json is there when the window opens" test -f "$data/languages/de.json"
e2e_check "and is the built-in pack, byte for byte" cmp "$data/languages/de.json" "$e2e_root/src/lang/packs/de.json"

sleep 3 # idle: longer than the autosave's period
e2e_check "the idle program has not touched state.json" cmp "$data/state.json" "$E2E_OUT/seeded-state.json"
pentilay_quit_event
e2e_check "the Quit event was there to set" test $? = 0
code=$(e2e_wait_exit pentilay 15) || { e2e_log "Pentilay.exe did not end on the Quit event"; exit 1; }
e2e_check "it ended with code 0 (got $code)" test "$code" = 0
e2e_check "state.json is still byte for byte what it was" cmp "$data/state.json" "$E2E_OUT/seeded-state.json"
exit "$e2e_failures"
