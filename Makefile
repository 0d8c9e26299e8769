# The README's commands. Each installs what is missing, builds, then plays or tests.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: play test build deps deps-test pictures windows deps-windows bench deps-bench

deps:
	bash scripts/deps.sh build

deps-test:
	bash scripts/deps.sh build test windows bench

deps-windows:
	bash scripts/deps.sh build windows

build: deps
	cmake --preset default
	cmake --build --preset default -j $(JOBS)

# pisica.exe for Windows, cross-compiled with mingw-w64 into build-windows/.
windows: deps-windows
	cmake --preset windows
	cmake --build --preset windows -j $(JOBS)

play: build
	cd data && ../build/pisica

test: deps-test
	cmake --preset default
	cmake --build --preset default -j $(JOBS)
	cmake --preset windows
	cmake --build --preset windows -j $(JOBS)
	ctest --preset default -j $(JOBS)

pictures: build
	bash scripts/pictures.sh build/pisica-headless

# The benchmarks against a bare SDL2 window, under an X server of their own: one table of medians.
deps-bench:
	bash scripts/deps.sh build test bench

bench: deps-bench
	cmake --preset default
	cmake --build --preset default -j $(JOBS) --target pisica pisica-headless bare_window key_echo startup_probe
	bash bench/run.sh build
