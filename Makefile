# Kelbrin Pyramid: `make play` and `make test` install what is missing, build and run.
BUILD ?= build
ASAN_BUILD ?= build-asan
TSAN_BUILD ?= build-tsan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
PREFIX ?= /usr/local
DESTDIR ?=

.PHONY: deps build play test test-asan test-tsan bench fuzz install package screenshots web web-serve web-test web-bench clean

deps:
	@bash tools/install-deps

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)

build: deps $(BUILD)/build.ninja
	ninja -C $(BUILD) -j $(JOBS)

# Only the game: no tests or benchmarks before the first window.
play: deps $(BUILD)/build.ninja
	ninja -C $(BUILD) -j $(JOBS) kelbrin
	./$(BUILD)/kelbrin

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The game, its desktop entry, icons and metainfo under $(DESTDIR)$(PREFIX); sudo only for the copy, and
# only when that folder is not writable.
install: deps $(BUILD)/build.ninja
	ninja -C $(BUILD) -j $(JOBS) kelbrin kelbrin_icons
	@dest="$(DESTDIR)$(PREFIX)"; sudo=""; \
	if [ "$$(id -u)" -ne 0 ] && ! { mkdir -p "$$dest" 2>/dev/null && [ -w "$$dest" ]; }; then sudo=sudo; fi; \
	echo "install: $$dest"; \
	$$sudo env DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)" --strip

# A Debian package in $(BUILD): `sudo apt install ./$(BUILD)/*.deb`.
package: deps $(BUILD)/build.ninja
	ninja -C $(BUILD) -j $(JOBS) kelbrin kelbrin_icons
	cd $(BUILD) && cpack -G DEB

# The README's gallery: each script of docs/gallery/ run headless with a seed on a fresh data folder, its
# picture scaled to GALLERY_PIXELS pixels (540x960 portrait, 960x540 landscape; ImageMagick) into
# docs/gallery/; then the menu, the how-to, the achievements and the result screen in five languages on
# a portrait and a landscape window (tools/gallery-screens) into docs/gallery/screens/. Not part of
# `make test`.
GALLERY_SHOTS ?= board combo result menu-en menu-ja achievements menu-keys keys keys-help landscape classic \
  card-backs card-options time-moves
GALLERY_PIXELS ?= 518400
screenshots: deps $(BUILD)/build.ninja
	ninja -C $(BUILD) -j $(JOBS) kelbrin
	@command -v convert >/dev/null || { echo "screenshots: needs ImageMagick (sudo apt install imagemagick)"; exit 1; }
	@set -e; bin="$(CURDIR)/$(BUILD)/kelbrin"; work="$$(mktemp -d)"; trap 'rm -rf "$$work"' EXIT; \
	for s in $(GALLERY_SHOTS); do \
	  run="$$work/$$s"; mkdir -p "$$run/data"; \
	  ( cd "$$run" && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy XDG_DATA_HOME="$$run/xdg" \
	    "$$bin" --headless --seed 7 --data-dir "$$run/data" --script "$(CURDIR)/docs/gallery/$$s.script" ); \
	  convert "$$run/$$s.png" -resize $(GALLERY_PIXELS)@ -colors 256 -strip -define png:exclude-chunks=date,time \
	    "docs/gallery/$$s.png"; \
	  echo "screenshots: docs/gallery/$$s.png"; \
	done; \
	bash tools/gallery-screens "$$bin" $(GALLERY_PIXELS)

$(ASAN_BUILD)/build.ninja: | deps
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELBRIN_SANITIZE=ON

test-asan: deps $(ASAN_BUILD)/build.ninja
	ninja -C $(ASAN_BUILD) -j $(JOBS) kelbrin kelbrin_test_binaries
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS)

# ThreadSanitizer over the tests of the worker threads (the winnable watch, the audio device), the game
# they run included. A race reported anywhere fails its test.
$(TSAN_BUILD)/build.ninja: | deps
	cmake -S . -B $(TSAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELBRIN_TSAN=ON

test-tsan: deps $(TSAN_BUILD)/build.ninja
	ninja -C $(TSAN_BUILD) -j $(JOBS) kelbrin kelbrin_thread_tests
	cd $(TSAN_BUILD) && TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" ctest --output-on-failure -j $(JOBS) -L threads

bench: build
	./$(BUILD)/kelbrin_bench

$(FUZZ_BUILD)/build.ninja: | deps
	CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELBRIN_FUZZ=ON

# Fuzzes the save-file reader for FUZZ_SECONDS, starting from real encoded records.
fuzz: deps $(FUZZ_BUILD)/build.ninja
	ninja -C $(FUZZ_BUILD) -j $(JOBS) kelbrin_fuzz kelbrin_fuzz_seeds
	mkdir -p $(FUZZ_BUILD)/corpus
	./$(FUZZ_BUILD)/kelbrin_fuzz_seeds $(FUZZ_BUILD)/corpus
	./$(FUZZ_BUILD)/kelbrin_fuzz -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 $(FUZZ_BUILD)/corpus

# The browser build in $(WEB_BUILD): its libraries from Debian's source packages with emscripten (once,
# into $(WEB_BUILD)/deps), then the page. `make web-serve` serves it on WEB_HOST:WEB_PORT; WEB_HOST=0.0.0.0
# lets a phone on the same network open it (see the README).
WEB_BUILD ?= build-web
WEB_HOST ?= 127.0.0.1
WEB_PORT ?= 8080
web: deps
	WEB_OUT="$(CURDIR)/$(WEB_BUILD)" JOBS=$(JOBS) bash tools/web/build

web-serve: web
	/usr/bin/python3 tools/web/serve.py --root $(WEB_BUILD) --host $(WEB_HOST) --port $(WEB_PORT)

# The page in headless Chromium as a phone (tests/web/); `make web-bench` measures its budgets. Not part
# of `make test`.
web-test: web
	@bash tools/web/install-browser
	/usr/bin/python3 tests/web/run.py --root $(WEB_BUILD)

web-bench: web
	@bash tools/web/install-browser
	/usr/bin/python3 bench/web_bench.py --root $(WEB_BUILD)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(TSAN_BUILD) $(FUZZ_BUILD)
	@# The browser's libraries (minutes to build) stay: `rm -rf $(WEB_BUILD)` takes them too.
	[ ! -d $(WEB_BUILD) ] || find $(WEB_BUILD) -mindepth 1 -maxdepth 1 ! -name deps -exec rm -rf {} +
