# The installed copy run with "--uninstall", answered Yes by a helper: the Run value,
# the uninstall entry, both shortcuts, the data folder and the install folder are gone,
# the running executable was moved to the temporary folder, and the last message says
# that everything was removed. Answered No first, nothing changes.
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/../install_helpers.sh"
trap e2e_stop_programs EXIT

install_afresh || exit 1
installed_windows=$(windows_path "$installed_exe")
wine reg add 'HKCU\Software\Microsoft\Windows\CurrentVersion\Run' /v Pentilay /t REG_SZ \
  /d "\"$installed_windows\" --minimized" /f >/dev/null 2>&1
mkdir -p "$data_dir/languages"
echo '{}' >"$data_dir/state.json"

question='Do you want to uninstall Pentilay from this PC?

Your macro files (.ptl) will not be deleted.'
box_text() { tr -d '\r' <"$E2E_OUT/$1.box.$2"; }

# No: the question is asked and nothing is touched.
answer_message_boxes declined no
e2e_start uninstall-declined "$installed_exe" --uninstall
code=$(e2e_wait_exit uninstall-declined 60) || { e2e_log "the declined uninstall did not end"; exit 1; }
e2e_check "declined: exit code is 0 (got $code)" test "$code" = 0
e2e_check "declined: the question was asked" test "$(box_text declined 1)" = "$question"
e2e_check "declined: the installed copy is still there" test -f "$installed_exe"
e2e_check "declined: the data folder is still there" test -f "$data_dir/state.json"
e2e_check "declined: the Run value is still there" has_run_value
e2e_check "declined: the uninstall entry is still there" uninstall_entry >/dev/null

# Yes: everything goes and the message says so.
answer_message_boxes confirmed yes ok
e2e_start uninstall "$installed_exe" --uninstall
code=$(e2e_wait_exit uninstall 60) || { e2e_log "the uninstall did not end"; exit 1; }
e2e_check "the helper saw and answered both boxes" test "$(e2e_wait_exit confirmed 10)" = 0
e2e_check "exit code is 0 (got $code)" test "$code" = 0
e2e_check "the question was asked" test "$(box_text confirmed 1)" = "$question"
e2e_check "the last message is \"$(box_text confirmed 2)\"" test "$(box_text confirmed 2)" = "Pentilay has been uninstalled."
e2e_check "the install folder is gone" test ! -e "$local_appdata/Programs/Pentilay"
e2e_check "the data folder is gone" test ! -e "$data_dir"
e2e_check "the Desktop shortcut is gone" test ! -e "$desktop_link"
e2e_check "the Start-menu shortcut is gone" test ! -e "$start_menu_link"
e2e_check "the uninstall entry is gone" no_uninstall_entry
e2e_check "the Run value is gone" no_run_value
temp=$(unix_path "$(windows_variable TEMP)")
e2e_check "the running copy was moved to the temporary folder" \
  bash -c "ls '$temp'/Pentilay-uninstalled-*.exe >/dev/null 2>&1"
rm -f "$temp"/Pentilay-uninstalled-*.exe
exit "$e2e_failures"
