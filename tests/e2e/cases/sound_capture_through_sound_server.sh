# Sound capture end to end: a private sound server whose default source is the
# monitor of its null sink; a signal played into the sink is what Wine's default
# capture device delivers. The Windows test binary's *SoundServer tests then read it
# through the real Core Audio calls (the Microphone source), and the Computer source
# shows its error path (Wine 8 has no loopback capture). In the real editor window a
# Sound action takes its sound from a WAV file (Wine's devices have no peak meter, so
# the form's recorder cannot listen) and a macro waiting for it hears the signal.
source "$(dirname "$0")/../lib.sh"

sound_dir=$(mktemp -d "$E2E_OUT/sound.XXXXXX")
server_pid=
player_pid=
stop_sound() {
  e2e_stop_programs
  if [ -n "$player_pid" ]; then kill "$player_pid" 2>/dev/null; wait "$player_pid" 2>/dev/null; fi
  if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null; wait "$server_pid" 2>/dev/null; fi
  rm -rf "$sound_dir"
}
trap stop_sound EXIT

# The server's socket, cookie and settings stay in the case's own folder; as root it
# runs only with its runtime folder set.
mkdir -m 700 "$sound_dir/runtime" "$sound_dir/config"
export XDG_RUNTIME_DIR=$sound_dir/runtime XDG_CONFIG_HOME=$sound_dir/config
export PULSE_SERVER=unix:$sound_dir/runtime/pulse/native # this one, whatever the caller named
pulseaudio --daemonize=no --exit-idle-time=-1 --log-target=stderr >"$E2E_OUT/pulseaudio.log" 2>&1 &
server_pid=$!
for _ in $(seq 1 100); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
e2e_check "the sound server answers" pactl info >/dev/null || exit 1
e2e_check "the null sink's monitor is the default source" pactl set-default-source auto_null.monitor || exit 1

# The signal the tests expect, once a second: 300 ms of 1 kHz, 200 ms of silence,
# 150 ms of 2 kHz, 350 ms of silence, tones at amplitude 0.5; 60 s of it.
python3 - "$sound_dir/signal.wav" <<'PY'
import math, struct, sys, wave
rate = 48000
second = bytearray()
for i in range(rate):
    t = i / rate
    v = 0.0
    if t < 0.3: v = 0.5 * math.sin(2 * math.pi * 1000 * t)
    elif 0.5 <= t < 0.65: v = 0.5 * math.sin(2 * math.pi * 2000 * t)
    second += struct.pack('<h', int(round(v * 32767)))
with wave.open(sys.argv[1], 'wb') as w:
    w.setnchannels(1); w.setsampwidth(2); w.setframerate(rate)
    w.writeframes(bytes(second) * 60)
PY
paplay "$sound_dir/signal.wav" &
player_pid=$!
sleep 0.5
e2e_check "the signal plays" kill -0 "$player_pid" || exit 1

# The runner counts these tests one by one: the meter's test is skipped where Wine's
# devices have no peak meter, and that shows as a skip, not as a pass.
PENTILAY_TEST_SOUND_SERVER=1 e2e_windows_tests '*SoundServer.*'
grep -E '^\[ +(OK|FAILED|SKIPPED) +\]' "$E2E_OUT/$(basename "$0" .sh).gtest.log"
exit "$e2e_failures"
