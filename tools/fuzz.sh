#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build on its corpus: `make fuzz` (a few seconds each, as CI
# does) or longer by hand, e.g. `tools/fuzz.sh build/fuzz 600 1000000` (10 minutes or a million
# runs per target). The corpora live in BUILD/corpus, seeded from content/ and fuzz_seeds; what a
# run finds is kept there and crash inputs go to BUILD/findings. Exit status 1 on any finding.
#   tools/fuzz.sh BUILD SECONDS [RUNS] [TARGET...]
set -euo pipefail
build=${1:?build folder}
seconds=${2:?seconds per target}
runs=${3:--1}
shift 3 2>/dev/null || shift $#
root=$(cd "$(dirname "$0")/.." && pwd)
corpus="$build/corpus"
# The targets' scratch files (the profile target's store) stay in the build folder.
export TMPDIR="$build/tmp"
rm -rf "$TMPDIR"
trap 'rm -rf "$TMPDIR"' EXIT
mkdir -p "$TMPDIR" "$corpus"/{gamefile,levels,map,animator,navcache,profile,datetime} "$build/findings"

# Seeds: the shipped content, and what content/ does not hold.
cp "$root/content/GameFile.xml" "$corpus/gamefile/"
cp "$root"/content/maps/*.xml "$corpus/map/"
cp "$root"/content/animators/*.xml "$corpus/animator/"
# The level target reads its first byte as the kind of file: even animals, odd a mode file.
{ printf '\0'; cat "$root/content/levels/animals.xml"; } > "$corpus/levels/animals.xml"
for f in "$root"/content/levels/mode*.xml; do { printf '\1'; cat "$f"; } > "$corpus/levels/$(basename "$f")"; done
"$build/fuzz/fuzz_seeds" "$corpus/navcache" "$corpus/profile" "$corpus/datetime"

targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(gamefile levels map animator navcache profile datetime)
status=0
for t in "${targets[@]}"; do
  log="$build/findings/$t.log"
  # A map with a large terrain takes a while to generate: allow 10 s per input.
  if "$build/fuzz/fuzz_$t" "$corpus/$t" -max_total_time="$seconds" -runs="$runs" -timeout=10 \
       -rss_limit_mb=4096 -print_final_stats=1 -artifact_prefix="$build/findings/$t-" >"$log" 2>&1; then
    echo "fuzz $t: $(grep -oE '#[0-9]+.*cov: [0-9]+ ft: [0-9]+' "$log" | tail -1)"
  else
    echo "fuzz $t: FINDING, see $log"; tail -30 "$log"; status=1
  fi
done
exit $status
