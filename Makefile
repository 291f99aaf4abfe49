# Two commands for a fresh Debian machine:
#   make play   installs what is missing, builds and starts the game (a headless demo without a display)
#   make test   installs what is missing, builds and runs every test
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: play test deps build build-release asan bench fuzz format clean

deps:
	bash scripts/install-deps.sh

build: deps
	cmake --preset debug
	cmake --build --preset debug -j $(JOBS)

build-release: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS)

play: build-release
	bash scripts/play.sh build/release/fruitstack

test: build
	ctest --preset debug -j $(JOBS)

asan: deps
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

fuzz: deps
	bash scripts/fuzz.sh 60

bench: build-release
	build/release/engine_bench

format:
	find src tests bench -name '*.h' -o -name '*.cpp' | xargs clang-format -i

clean:
	rm -rf build
