# vx11: the reader of the disk magazine "Vexmorandil XI." — top-level commands.
# `make run` builds, packs the sample issue and starts the reader; `make test` runs every test.

JOBS ?= $(shell nproc 2>/dev/null || echo 2)
DEBIAN_PACKAGES := cmake g++ make pkg-config libgtest-dev libgmock-dev libbenchmark-dev \
  libncurses-dev libpng-dev libsdl2-dev tmux xvfb xdotool clang libclang-rt-14-dev \
  imagemagick netpbm
ISSUE_DIR := build/release/issue
FRONTEND ?=
ARGS ?=

.PHONY: all deps build release run test asan ci bench fuzz format clean

all: build

# Installs the Debian packages the build and the tests need (as root), or says what to run.
deps:
	@missing=""; \
	for p in $(DEBIAN_PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -z "$$missing" ]; then exit 0; fi; \
	if [ "$$(id -u)" = 0 ]; then \
	  echo "Installing:$$missing"; \
	  apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$missing; \
	else \
	  echo "Missing packages. Run:"; echo "  sudo apt-get install -y$$missing"; exit 1; \
	fi

build: deps
	cmake --preset dev >/dev/null
	cmake --build --preset dev -j $(JOBS)

release: deps
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)

run: release
	cmake --build --preset release --target issue -j $(JOBS)
	cd $(ISSUE_DIR) && ../vx11 $(if $(FRONTEND),--frontend=$(FRONTEND)) $(ARGS)

test: build
	ctest --preset dev -j $(JOBS)

asan: deps
	cmake --preset asan >/dev/null
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

ci: test asan

bench: release
	cmake --build --preset release --target benchmarks -j $(JOBS)
	bash bench/run.sh

fuzz: deps
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz --target fuzzers -j $(JOBS)
	bash fuzz/run.sh

format:
	find src tests tools issue bench fuzz -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf build
