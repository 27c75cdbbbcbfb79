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

# A Wine process can print nothing on a loaded machine: ask again rather than go on
# with an empty path.
windows_variable() {
  local value attempt
  for attempt in 1 2 3 4 5; do
    value=$(wine cmd /c echo "%$1%" 2>/dev/null | tr -d '\r')
    if [ -n "$value" ] && [ "$value" != "%$1%" ]; then echo "$value"; return 0; fi
    sleep 1
  done
  e2e_log "the Windows variable $1 could not be read"
  return 1
}
unix_path() { # a path on the prefix's C: drive
  case $1 in
    [Cc]:\\*) local rest=${1:3}; echo "$WINEPREFIX/drive_c/${rest//\\//}" ;;
    *) e2e_log "unix_path: $1 is not on drive C:"; return 1 ;;
  esac
}

install_paths() {
  local profile
  local_appdata=$(unix_path "$(windows_variable LOCALAPPDATA)") || return 1
  app_data=$(unix_path "$(windows_variable APPDATA)") || return 1
  profile=$(unix_path "$(windows_variable USERPROFILE)") || return 1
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
  e2e_start "$name" "$ANSWERER_EXE" "$(windows_path "$E2E_OUT/$name.box")" 60 "$@"
}

install_afresh() {
  local code
  install_paths || return 1
  forget_installation
  e2e_start install "$PENTILAY_EXE" --install --no-launch
  code=$(e2e_wait_exit install 60) || { e2e_log "the install did not end"; return 1; }
  [ "$code" = 0 ] || { e2e_log "the install ended with code $code"; return 1; }
}
