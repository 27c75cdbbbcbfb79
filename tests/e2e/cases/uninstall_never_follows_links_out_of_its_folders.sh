# Links inside the data and install folders that lead to the user's own folders: the
# uninstall removes at most the links and never anything they lead to, and its last
# message names exactly the folders that are still there. (Wine shows a Unix symbolic
# link as a reparse point and cannot delete one, so here both folders stay, each
# holding only its link.)
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/../install_helpers.sh"
trap e2e_stop_programs EXIT

install_afresh || exit 1
mkdir -p "$data_dir"
echo '{}' >"$data_dir/state.json"

documents=$E2E_OUT/users-documents
rm -rf "$documents" && mkdir -p "$documents/macros"
echo '[]' >"$documents/macros/work.ptl"
ln -s "$documents" "$data_dir/documents"
ln -s "$documents/macros" "$local_appdata/Programs/Pentilay/macros"

answer_message_boxes boxes yes ok
e2e_start uninstall "$installed_exe" --uninstall
code=$(e2e_wait_exit uninstall 60) || { e2e_log "the uninstall did not end"; exit 1; }
e2e_check "exit code is 0 (got $code)" test "$code" = 0
e2e_check "the helper saw and answered both boxes" test "$(e2e_wait_exit boxes 10)" = 0
e2e_check "the macro behind the links is untouched" test "$(cat "$documents/macros/work.ptl")" = "[]"
e2e_check "the folder behind the links is untouched" test -d "$documents/macros"
e2e_check "the state file is gone" test ! -e "$data_dir/state.json"
e2e_check "the installed copy is gone" test ! -e "$installed_exe"

message=$(tr -d '\r' <"$E2E_OUT/boxes.box.2")
echo "last message: $message"
expected_left=()
for folder in "$data_dir" "$local_appdata/Programs/Pentilay"; do
  [ -e "$folder" ] && expected_left+=("$(windows_path "$folder")")
done
if [ "${#expected_left[@]}" -eq 0 ]; then
  expected="Pentilay has been uninstalled."
else
  expected=$(printf 'Pentilay could not be removed completely. These are still there:\n\n%s' \
    "$(printf '%s\n' "${expected_left[@]}")")
fi
e2e_check "the last message names what is left" test "$message" = "$expected"

temp=$(unix_path "$(windows_variable TEMP)")
rm -f "$temp"/Pentilay-uninstalled-*.exe
forget_installation
exit "$e2e_failures"
