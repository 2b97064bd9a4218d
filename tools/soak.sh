#!/usr/bin/env bash
# A soak of the game as a hostile user plays it (not part of make test):
#   1. MISSIONS bot missions on random levels of every mode and random seeds, under the
#      sanitizers of the asan preset; counts wins, crashes and sanitizer reports;
#   2. KILLS kill -9s at random moments of play (headless, and windowed offscreen through the
#      results count-up) on one profile file; after each: the integrity check, no key that was
#      there before is lost, and no reward half paid (cash, energy and level change together).
#   tools/soak.sh [MISSIONS] [KILLS] [BUILD] [KILL_BUILD]   defaults: 40 30 build/asan BUILD
# The kills may use another build than the missions; under the sanitizers a mission lasts long
# enough for the random kill moments (a release build finishes a headless one in seconds). Needs sqlite3. Prints one
# line of figures per part and exits 1 when anything went wrong.
set -uo pipefail
missions=${1:-40}
kills=${2:-30}
build=${3:-build/asan}
root=$(cd "$(dirname "$0")/.." && pwd)
exe="$root/$build/app/stagmire"
killexe="$root/${4:-$build}/app/stagmire"
[ -x "$exe" ] && [ -x "$killexe" ] || { echo "soak: no $exe or $killexe; build it first (make asan)"; exit 2; }
work=$(mktemp -d /tmp/stagmire-soak-XXXXXX)
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen XDG_DATA_HOME="$work/data" XDG_STATE_HOME="$work/state"
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$root/tools/lsan.supp"

# Levels per mode, from the content.
levels=()
for f in "$root"/content/levels/mode*.xml; do
  m=${f##*/mode}; m=${m%.xml}
  n=$(grep -c "<Level>" "$f")
  for ((l = 0; l < n; l++)); do levels+=("$m:$l"); done
done

# ---- 1. Missions ----
wins=0; losses=0; crashes=0; reports=0
run_mission() {  # index
  local level=${levels[RANDOM % ${#levels[@]}]} seed=$((RANDOM * 32768 + RANDOM)) log="$work/mission-$1.log"
  "$exe" --headless --autoplay --level "$level" --seed "$seed" --profile "$work/mission-$1.db" >"$log" 2>&1
  echo "status=$? level=$level seed=$seed" >>"$log"
}
for ((i = 0; i < missions; i += 2)); do
  run_mission "$i" & run_mission $((i + 1)) & wait
done
for ((i = 0; i < missions; i++)); do
  log="$work/mission-$i.log"
  [ -f "$log" ] || continue
  grep -q '"result":"win"' "$log" && wins=$((wins + 1))
  grep -q '"result":"loss"' "$log" && losses=$((losses + 1))
  grep -q "status=0 " "$log" || { crashes=$((crashes + 1)); echo "soak: $(tail -1 "$log") crashed"; }
  if grep -qE "ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:" "$log"; then
    reports=$((reports + 1)); echo "soak: sanitizer report in $log"
  fi
done
echo "soak missions: $missions run, $wins won, $losses lost, $crashes crashed, $reports with sanitizer reports"

# ---- 2. kill -9 during play ----
profile="$work/kill.db"
q() { [ -f "$profile" ] && sqlite3 -readonly "$profile" "$1" 2>&1; }
corrupt=0; lost=0; half=0; killed=0
val() { q "SELECT value FROM prefs WHERE key = '$1'"; }
for ((k = 0; k < kills; k++)); do
  before_keys=$(q "SELECT key FROM prefs ORDER BY key" | grep -v '^Error')
  b_cash=$(val StagmireCash); b_energy=$(val StagmireEnergy); b_level=$(val StagmireLevel)
  level=${levels[RANDOM % ${#levels[@]}]}
  if ((k % 3 == 2)); then
    # Windowed, offscreen: the results count up over seconds of real time; kill inside them.
    "$killexe" --autoplay --level "$level" --window 320x240 --profile "$profile" >"$work/kill-$k.log" 2>&1 &
    delay=$((5 + RANDOM % 40)).$((RANDOM % 10))
  else
    "$killexe" --headless --autoplay --level "$level" --seed $RANDOM --profile "$profile" >"$work/kill-$k.log" 2>&1 &
    delay=$((RANDOM % 20)).$((RANDOM % 10))
  fi
  pid=$!
  sleep "$delay"
  if kill -9 "$pid" 2>/dev/null; then killed=$((killed + 1)); fi
  wait "$pid" 2>/dev/null
  rm -f "$profile.lock"
  [ -f "$profile" ] || continue
  check=$(q "PRAGMA integrity_check")
  [ "$check" = "ok" ] || { corrupt=$((corrupt + 1)); echo "soak: kill $k: integrity check says $check"; }
  after_keys=$(q "SELECT key FROM prefs ORDER BY key")
  missing=$(comm -23 <(echo "$before_keys" | sed '/^$/d') <(echo "$after_keys" | sed '/^$/d'))
  [ -z "$missing" ] || { lost=$((lost + 1)); echo "soak: kill $k: keys lost: $missing"; }
  a_cash=$(val StagmireCash); a_energy=$(val StagmireEnergy); a_level=$(val StagmireLevel)
  c=$([ "$a_cash" != "$b_cash" ] && echo 1 || echo 0)
  e=$([ "$a_energy" != "$b_energy" ] && echo 1 || echo 0)
  l=$([ "$a_level" != "$b_level" ] && echo 1 || echo 0)
  if [ "$c$e$l" != 000 ] && [ "$c$e$l" != 111 ]; then
    half=$((half + 1)); echo "soak: kill $k: half paid (cash $b_cash->$a_cash energy $b_energy->$a_energy level $b_level->$a_level)"
  fi
done
echo "soak kills: $killed killed during play, $corrupt corrupt profiles, $lost with lost keys, $half half-paid rewards"
echo "soak: logs in $work"
[ $crashes -eq 0 ] && [ $reports -eq 0 ] && [ $corrupt -eq 0 ] && [ $lost -eq 0 ] && [ $half -eq 0 ]
