# Shared by the install and uninstall cases: where the prefix keeps what Pentilay
# installs, and the uninstall entry as `reg query` shows it.
#
#   install_paths                sets local_appdata, app_data, installed_exe, data_dir,
#                                desktop_link, start_menu_link (Unix paths in the prefix)
#   uninstall_entry              `reg query` of the uninstall key (fails when it is gone)
#   has_run_value, no_run_value  whether the Run value exists
#   no_uninstall_entry           whether the uninstall key is gone
#   forget_installation          removes whatever an earlier run left installed
#   install_afresh               install_paths, forget_installation, then
#                                "Pentilay.exe --install --no-launch"; fails when it
#                                does not end or ends with another code than 0
#   answer_message_boxes NAME BUTTON...   a helper that reads and answers the boxes

ANSWERER_EXE=$(dirname "$PENTILAY_TESTS_EXE")/e2e/programs/message_box_answerer.exe

windows_variable() { wine cmd /c echo "%$1%" 2>/dev/null | tr -d '\r'; }
unix_path() { winepath -u "$1" 2>/dev/null | tr -d '\r'; }

install_paths() {
  local profile
  local_appdata=$(unix_path "$(windows_variable LOCALAPPDATA)")
  app_data=$(unix_path "$(windows_variable APPDATA)")
  profile=$(unix_path "$(windows_variable USERPROFILE)")
  installed_exe="$local_appdata/Programs/Pentilay/Pentilay.exe"
  data_dir="$app_data/Pentilay"
  desktop_link="$profile/Desktop/Pentilay.lnk"
  start_menu_link="$app_data/Microsoft/Windows/Start Menu/Programs/Pentilay.lnk"
}

uninstall_entry() {
  wine reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Pentilay' 2>/dev/null | tr -d '\r'
  return "${PIPESTATUS[0]}"
}

has_run_value() { wine reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Run' /v Pentilay >/dev/null 2>&1; }
no_run_value() { ! has_run_value; }
no_uninstall_entry() { ! uninstall_entry >/dev/null; }

# The prefix lives from one test run to the next: start each case from a PC on which
# Pentilay was never installed.
forget_installation() {
  rm -rf "$local_appdata/Programs/Pentilay" "$data_dir" "$desktop_link" "$start_menu_link"
  wine reg delete 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Pentilay' /f >/dev/null 2>&1
  wine reg delete 'HKCU\Software\Microsoft\Windows\CurrentVersion\Run' /v Pentilay /f >/dev/null 2>&1
  return 0
}

# Answers Pentilay's message boxes in turn (BUTTON: yes, no or ok); each box's text
# lands in "$E2E_OUT/NAME.box.<n>".
answer_message_boxes() { # NAME, then the buttons
  local name=$1; shift
  e2e_start "$name" "$ANSWERER_EXE" "$(winepath -w "$E2E_OUT/$name.box" | tr -d '\r')" 60 "$@"
}

install_afresh() {
  local code
  install_paths
  forget_installation
  e2e_start install "$PENTILAY_EXE" --install --no-launch
  code=$(e2e_wait_exit install 60) || { e2e_log "the install did not end"; return 1; }
  [ "$code" = 0 ] || { e2e_log "the install ended with code $code"; return 1; }
}
