# What the sound cases share, on top of lib.sh: a private sound server whose default
# source is the monitor of its null sink, so that a signal played into the sink is
# what Wine's default capture device delivers.
#
#   sound_start_server           starts it and points PULSE_SERVER (exported) at it;
#                                sets sound_dir, the case's own folder
#   sound_signal_wav FILE SECS   the signal, SECS seconds of it, as a 48 kHz 16-bit
#                                mono WAV file
#   sound_play_signal SECS       plays SECS seconds of the signal into the sink
#   sound_stop                   ends the player and the server, removes sound_dir
#
# A case ends the Windows programs first, as they hold the server's connections:
# trap 'e2e_stop_programs; sound_stop' EXIT

sound_dir=
sound_server_pid=
sound_player_pid=

# The server's socket, cookie and settings stay in the case's own folder; as root it
# runs only with its runtime folder set.
sound_start_server() {
  sound_dir=$(mktemp -d "$E2E_OUT/sound.XXXXXX") || return 1
  mkdir -m 700 "$sound_dir/runtime" "$sound_dir/config"
  export XDG_RUNTIME_DIR=$sound_dir/runtime XDG_CONFIG_HOME=$sound_dir/config
  export PULSE_SERVER=unix:$sound_dir/runtime/pulse/native # this one, whatever the caller named
  pulseaudio --daemonize=no --exit-idle-time=-1 --log-target=stderr >"$E2E_OUT/pulseaudio.log" 2>&1 &
  sound_server_pid=$!
  for _ in $(seq 1 100); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
  e2e_check "the sound server answers" pactl info >/dev/null || return 1
  e2e_check "the null sink's monitor is the default source" pactl set-default-source auto_null.monitor
}

# The signal the sound tests expect, once a second: 300 ms of 1 kHz, 200 ms of
# silence, 150 ms of 2 kHz, 350 ms of silence, tones at amplitude 0.5.
sound_signal_wav() {
  python3 - "$1" "$2" <<'PY'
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
    w.writeframes(bytes(second) * int(sys.argv[2]))
PY
}

sound_play_signal() {
  sound_signal_wav "$sound_dir/signal.wav" "$1" || return 1
  paplay "$sound_dir/signal.wav" &
  sound_player_pid=$!
  sleep 0.5
  e2e_check "the signal plays" kill -0 "$sound_player_pid"
}

sound_stop() {
  local pid
  for pid in "$sound_player_pid" "$sound_server_pid"; do
    [ -n "$pid" ] || continue
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
  sound_player_pid="" sound_server_pid=""
  [ -z "$sound_dir" ] || rm -rf "$sound_dir"
  sound_dir=
}
