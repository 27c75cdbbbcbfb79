# Sound capture end to end: a private sound server whose default source is the
# monitor of its null sink; a signal played into the sink is what Wine's default
# capture device delivers. The Windows test binary's *SoundServer tests then read it
# through the real Core Audio calls (the Microphone source), and the Computer source
# shows its error path (Wine 8 has no loopback capture). In the real editor window a
# Sound action takes its sound from a WAV file (Wine's devices have no peak meter, so
# the form's recorder cannot listen) and a macro waiting for it hears the signal.
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/../sound_lib.sh"
trap 'e2e_stop_programs; sound_stop' EXIT

sound_start_server || exit 1
sound_play_signal 60 || exit 1

# The runner counts these tests one by one: the meter's test is skipped where Wine's
# devices have no peak meter, and that shows as a skip, not as a pass.
PENTILAY_TEST_SOUND_SERVER=1 e2e_windows_tests '*SoundServer.*'
grep -E '^\[ +(OK|FAILED|SKIPPED) +\]' "$E2E_OUT/$(basename "$0" .sh).gtest.log"
exit "$e2e_failures"
