# The README's commands. Each installs what is missing, builds, then plays or tests.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: play test build deps deps-test pictures windows package-windows deps-windows web deps-web web-test-deps \
        bench deps-bench fuzz deps-fuzz package deps-package

deps:
	bash scripts/deps.sh build

deps-test:
	bash scripts/deps.sh build windows bench fuzz e2e package package-checks web orca

deps-windows:
	bash scripts/deps.sh build windows

build: deps
	cmake --preset default
	cmake --build --preset default -j $(JOBS)

# pisica.exe for Windows, cross-compiled with mingw-w64 into build-windows/.
windows: deps-windows
	cmake --preset windows
	cmake --build --preset windows -j $(JOBS)

# The two Windows downloads, into build-windows/: the portable zip and the installer (NSIS).
package-windows: deps-windows
	cmake --preset windows
	cmake --build --preset package-windows -j $(JOBS)

# The page: one self-contained build-web/pisica.html, with Emscripten; and build-web/site/, the same page
# as an installable web app that plays offline.
deps-web:
	bash scripts/deps.sh build web

web: deps-web
	cmake --preset web
	cmake --build --preset web -j $(JOBS)

# The web tests' drivers, playwright-core (Chromium) and puppeteer-core (Firefox), exactly as the lock file pins them.
web-test-deps:
	npm ci --prefix tests/web --no-audit --no-fund

# The Debian package: build/pisica_<version>_amd64.deb (cpack's DEB generator, prefix /usr).
deps-package:
	bash scripts/deps.sh build package

package: deps-package
	cmake --preset default
	cmake --build --preset default -j $(JOBS) --target pisica pisica_docs
	cd build && cpack -G DEB

# Only the game itself, so that a fresh clone plays in seconds, not after the tests compile.
play: deps
	cmake --preset default
	cmake --build --preset default -j $(JOBS) --target pisica
	cd data && ../build/pisica

# Every build first, so that no test lacks what it plays; PISICA_NO_SKIP then makes a test that would
# skip itself for want of something fail instead.
test: deps-test
	cmake --preset default
	cmake --build --preset default -j $(JOBS)
	cmake --preset windows
	cmake --build --preset package-windows -j $(JOBS)
	cmake --preset web
	cmake --build --preset web -j $(JOBS) --target pisica site bare_page
	$(MAKE) web-test-deps
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)
	PISICA_NO_SKIP=1 ctest --preset asan -j $(JOBS)
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)
	PISICA_NO_SKIP=1 ctest --preset fuzz
	PISICA_NO_SKIP=1 ctest --preset default -j $(JOBS)

pictures: build
	bash scripts/pictures.sh build/pisica-headless

# The benchmarks against a bare SDL2 window, under an X server of their own, and the page against a bare
# Emscripten page in headless Chromium: tables of medians.
deps-bench:
	bash scripts/deps.sh build bench web

bench: deps-bench
	cmake --preset default
	cmake --build --preset default -j $(JOBS) --target pisica pisica-headless bare_window key_echo startup_probe xwin
	bash bench/run.sh build
	cmake --preset web
	cmake --build --preset web -j $(JOBS) --target pisica site bare_page
	$(MAKE) web-test-deps
	node bench/web.js build-web

# The fuzzer, for FUZZ_SECONDS seconds: what it finds new goes to build-fuzz/corpus, a fault and the
# input that shows it to build-fuzz/.
FUZZ_SECONDS ?= 60

deps-fuzz:
	bash scripts/deps.sh build fuzz

fuzz: deps-fuzz
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)
	mkdir -p build-fuzz/corpus
	build-fuzz/fuzz/pisica_fuzz -max_total_time=$(FUZZ_SECONDS) -max_len=2048 -print_final_stats=1 \
	  -dict=fuzz/pisica.dict -artifact_prefix=build-fuzz/ build-fuzz/corpus fuzz/corpus
