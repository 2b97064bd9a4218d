# The two commands a fresh Debian 12 machine needs: `make play` and `make test`.
# Both install missing packages first (tools/setup.sh reads tools/packages.txt).
PRESET ?= release
JOBS   ?= $(shell nproc)
ARGS   ?=

FUZZ_SECONDS ?= 4

.PHONY: play test levels asan tsan fuzz setup build bench clean format format-check

setup:
	@./tools/setup.sh

build: setup
	@cmake --preset $(PRESET) >/dev/null
	@cmake --build --preset $(PRESET) -j $(JOBS)

play: build
	./build/$(PRESET)/app/stagmire $(ARGS)

# Every test, the bot's win of every level (label levels) included.
test: build
	SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ctest --preset $(PRESET) -j $(JOBS)

# The level runs alone.

levels: build
	SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ctest --preset $(PRESET) -j $(JOBS) -L levels

asan: setup
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)
	# The bot's level runs (label levels) are played in the release run; under the sanitizers the
	# same code is covered by the unit and scene tests.
	SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy LSAN_OPTIONS=suppressions=$(CURDIR)/tools/lsan.supp \
	  ctest --preset asan -j $(JOBS) -LE levels

# Every fuzz target a few seconds on its corpus (clang with libFuzzer, AddressSanitizer and UBSan).
fuzz: setup
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS)
	./tools/fuzz.sh build/fuzz $(FUZZ_SECONDS)

# ThreadSanitizer (not in CI): the platform, game, scene and app tests and one bot level; the full
# level list is played in the release run. tools/tsan.supp names the third-party code it ignores.
tsan: setup
	@cmake --preset tsan >/dev/null
	@cmake --build --preset tsan -j $(JOBS)
	SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy TSAN_OPTIONS="suppressions=$(CURDIR)/tools/tsan.supp halt_on_error=0" \
		ctest --preset tsan -j $(JOBS) -LE levels
	SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy TSAN_OPTIONS="suppressions=$(CURDIR)/tools/tsan.supp halt_on_error=0" \
		ctest --preset tsan -R '^levels_0_0$$'

# The README's pictures: the bot plays a thermal level in an offscreen window and pictures each
# moment (intro, hunt, scope or thermal, bullet camera, results) into docs/shots/.
screenshots: build
	SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ./build/$(PRESET)/app/stagmire --autoplay --level 0:3 \
		--profile :memory: --window 960x540 --sdk close=watch --shots docs/shots

bench: build
	@for b in build/$(PRESET)/bench/bench_*; do echo "== $$b"; \
	  case $$b in *StoreBench) $$b --benchmark_enable_random_interleaving=true --benchmark_repetitions=5;; \
	  *) $$b;; esac; done

# Our sources against .clang-format: format-check fails on any difference, format rewrites them.
FORMAT_FILES = $(shell git ls-files '*.cpp' '*.h' '*.inl')

format-check: setup
	@clang-format --dry-run --Werror $(FORMAT_FILES) && echo "format-check: $(words $(FORMAT_FILES)) files are formatted"

format: setup
	@clang-format -i $(FORMAT_FILES)

clean:
	rm -rf build
