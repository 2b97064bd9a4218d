# The two commands a fresh Debian 12 machine needs: `make play` and `make test`.
# Both install missing packages first (tools/setup.sh reads tools/packages.txt).
PRESET ?= release
JOBS   ?= $(shell nproc)
ARGS   ?=

.PHONY: play test levels asan setup build bench clean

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
	SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ctest --preset asan -j $(JOBS) -LE levels

bench: build
	@for b in build/$(PRESET)/bench/bench_*; do echo "== $$b"; \
	  case $$b in *StoreBench) $$b --benchmark_enable_random_interleaving=true --benchmark_repetitions=5;; \
	  *) $$b;; esac; done

clean:
	rm -rf build
