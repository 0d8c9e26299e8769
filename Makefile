# The README's commands. Each installs what is missing, builds, then plays or tests.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: play test build deps deps-test pictures windows deps-windows

deps:
	bash scripts/deps.sh build

deps-test:
	bash scripts/deps.sh build test windows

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
