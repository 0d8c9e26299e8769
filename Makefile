# The README's commands. Each installs what is missing, builds, then plays or tests.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: play test build deps deps-test pictures

deps:
	bash scripts/deps.sh build

deps-test:
	bash scripts/deps.sh build test

build: deps
	cmake --preset default
	cmake --build --preset default -j $(JOBS)

play: build
	cd data && ../build/pisica

test: deps-test
	cmake --preset default
	cmake --build --preset default -j $(JOBS)
	ctest --preset default -j $(JOBS)

pictures: build
	bash scripts/pictures.sh build/pisica-headless
