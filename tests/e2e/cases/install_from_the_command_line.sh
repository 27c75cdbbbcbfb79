# "Pentilay.exe --install --no-launch" installs for this user without a window: the
# installed copy, both shortcuts and the uninstall entry's nine values, and nothing
# is started afterwards.
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/../install_helpers.sh"
trap e2e_stop_programs EXIT

install_afresh || exit 1
e2e_check "no installed copy was started" test -z "$(e2e_prefix_pgrep '--after-install')"

e2e_check "the installed copy is the program" cmp -s "$PENTILAY_EXE" "$installed_exe"
e2e_check "Desktop shortcut exists ($desktop_link)" test -s "$desktop_link"
e2e_check "Start-menu shortcut exists ($start_menu_link)" test -s "$start_menu_link"

entry=$(uninstall_entry) || { e2e_log "no uninstall entry"; exit 1; }
echo "$entry"
installed_windows=$(windows_path "$installed_exe")
size=$(( $(stat -c %s "$PENTILAY_EXE") / 1024 ))
expect_value() { # name, type, data
  e2e_check "$1 is $2 \"$3\"" grep -qxF "    $1    $2    $3" <<<"$entry"
}
expect_value DisplayName REG_SZ Pentilay
expect_value DisplayVersion REG_SZ 2.3.0
expect_value Publisher REG_SZ Pentilay
expect_value DisplayIcon REG_SZ "$installed_windows,0"
expect_value InstallLocation REG_SZ "${installed_windows%\\Pentilay.exe}"
expect_value UninstallString REG_SZ "\"$installed_windows\" --uninstall"
expect_value NoModify REG_DWORD 0x1
expect_value NoRepair REG_DWORD 0x1
expect_value EstimatedSize REG_DWORD "$(printf '0x%x' "$size")"
e2e_check "exactly nine values" test "$(grep -c '    REG_' <<<"$entry")" = 9
e2e_check "the install adds no Run value" no_run_value
exit "$e2e_failures"
