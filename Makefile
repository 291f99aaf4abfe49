# Two commands for a fresh Debian machine:
#   make play   installs what is missing, builds and starts the game (without a display: the autoplay bot plays levels 1-5 headless)
#   make test   installs what is missing, builds and runs every test
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: play test deps build build-release asan bench fuzz format clean web serve-web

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

# The browser version: toolchain, libraries (once, under build/web-deps) and build/web/.
web:
	bash scripts/web/build.sh

# Serves build/web/ on 127.0.0.1 and prints the address (PORT=8080 by default).
serve-web:
	bash scripts/web/serve.sh $(PORT)

format:
	find src tests bench -name '*.h' -o -name '*.cpp' | xargs clang-format -i

clean:
	rm -rf build
