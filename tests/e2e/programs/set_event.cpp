// Sets a named event from a process of its own, as an installer sets the running
// program's Quit event.
//
//   set_event.exe NAME
// Exit code 0 when the event existed and was set, 1 otherwise.

#include <windows.h>

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) return 2;
    const HANDLE event = OpenEventW(EVENT_MODIFY_STATE, FALSE, argv[1]);
    if (event == nullptr) return 1;
    const bool set = SetEvent(event) != FALSE;
    CloseHandle(event);
    return set ? 0 : 1;
}
