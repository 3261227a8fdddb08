# vx11: the reader of the disk magazine "Vexmorandil XI." — top-level commands.
# `make run` builds the reader, packs the sample issue and starts it; `make test` runs every
# test; `make package` makes the Debian packages.

JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# What the reader, the packer and the sample issue need; then what the tests, the benchmarks
# and the packages need besides.
RUN_PACKAGES := cmake g++ make pkg-config libncurses-dev libpng-dev libsdl2-dev libx11-dev libchafa-dev nettle-dev
DEBIAN_PACKAGES := $(RUN_PACKAGES) libgtest-dev libgmock-dev libbenchmark-dev \
  tmux xvfb xdotool clang libclang-rt-14-dev imagemagick netpbm xterm \
  desktop-file-utils appstream tidy libwoff-dev opentype-sanitizer clang-format clang-tidy
PACKAGE_PACKAGES := $(RUN_PACKAGES) dpkg-dev file lintian
PACKAGE_DIR := build/package
ISSUE_DIR := build/release/issue
FRONTEND ?=
ARGS ?=

.PHONY: all deps run-deps package-deps build release run test asan ci bench fuzz package \
  install format format-check tidy tidy-changed clean screenshots \
  web-deps web-test-deps web web-test web-screenshots web-measure web-audit site site-test

all: build

# Installs the missing Debian packages of a list (as root), or says what to run. A second
# argument goes to apt-get install (the web's packages come without their recommendations).
define install_list
	@missing=""; \
	for p in $(1); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -z "$$missing" ]; then exit 0; fi; \
	if [ "$$(id -u)" = 0 ]; then \
	  echo "Installing:$$missing"; \
	  apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $(2) $$missing; \
	else \
	  echo "Missing packages. Run:"; echo "  sudo apt-get install -y$$missing"; exit 1; \
	fi
endef

# What the build and the tests need.
deps:
	$(call install_list,$(DEBIAN_PACKAGES))

# What the reader, the packer and the sample issue need.
run-deps:
	$(call install_list,$(RUN_PACKAGES))

package-deps:
	$(call install_list,$(PACKAGE_PACKAGES))

build: deps
	cmake --preset dev >/dev/null
	cmake --build --preset dev -j $(JOBS)

release: deps
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)

# Only the reader (with its window module), the packer and the sample issue.
run: run-deps
	cmake --preset release >/dev/null
	cmake --build --preset release --target vx11 vx11pack issue -j $(JOBS)
	cd $(ISSUE_DIR) && ../vx11 $(if $(FRONTEND),--frontend=$(FRONTEND)) $(ARGS)

test: build
	ctest --preset dev -j $(JOBS)

# The README's screenshots (docs/screenshots), made again from the headless reader.
screenshots: build
	cmake --build --preset dev --target screenshots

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

# The web page: Debian's Emscripten (no ports) builds vx11.js and vx11.wasm beside the page
# in WEB_DIR, with the sample issue from the native release build, whose headless host gives
# the page the start-up prompts' text.
WEB_DIR ?= build/web
WEB_BUILD ?= build/web-cmake
WEB_NATIVE ?= build/release
# The issue the page serves: ISSUE=path/to/VX11.DAT, or the sample issue.
WEB_ISSUE = $(if $(ISSUE),$(abspath $(ISSUE)),$(abspath $(WEB_NATIVE))/issue/VX11.DAT)
WEB_PACKAGES := emscripten brotli zopfli
WEB_TEST_PACKAGES := chromium firefox-esr
# emcc's JavaScript tools need the modules of Debian's nodejs packages under any Node.js. The
# folder is looked up when the command runs, after web-deps may have installed it.
WEB_ENV = NODE_PATH=$${NODE_PATH:-$$(for d in /usr/share/nodejs /usr/lib/nodejs; do \
  [ -d $$d ] && { echo $$d; break; }; done)}

web-deps:
	$(call install_list,$(WEB_PACKAGES),--no-install-recommends)

web-test-deps:
	$(call install_list,$(WEB_TEST_PACKAGES),--no-install-recommends)

web: deps web-deps
	cmake -S . -B $(WEB_NATIVE) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build $(WEB_NATIVE) --target issue vx11 -j $(JOBS)
	$(WEB_ENV) emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release \
	  -DVX11_WEB_OUTPUT_DIR=$(abspath $(WEB_DIR)) \
	  -DVX11_WEB_ISSUE=$(WEB_ISSUE) \
	  -DVX11_WEB_NATIVE=$(abspath $(WEB_NATIVE))/vx11 >/dev/null
	$(WEB_ENV) cmake --build $(WEB_BUILD) -j $(JOBS)

# The browser tests compare with the native program's headless host; a second page, made of the
# same program with the starter issue of `vx11pack new`, shows that a page reads its issue's own
# table of contents.
WEB_STARTER ?= build/web-starter
web-test: web web-test-deps
	cmake --build $(WEB_NATIVE) --target vx11 vx11pack -j $(JOBS)
	rm -rf $(WEB_STARTER)
	$(WEB_NATIVE)/tools/vx11pack/vx11pack new $(WEB_STARTER)/issue >/dev/null
	$(WEB_NATIVE)/tools/vx11pack/vx11pack build $(WEB_STARTER)/issue/vx11pack.manifest \
	  -o $(WEB_STARTER)/issue/VX11.DAT >/dev/null
	$(MAKE) --no-print-directory web ISSUE=$(WEB_STARTER)/issue/VX11.DAT WEB_DIR=$(WEB_STARTER)/page
	cd tests/web && npm ci --no-audit --no-fund --silent
	cd tests/web && VX11_WEB_DIR=$(abspath $(WEB_DIR)) VX11_NATIVE=$(abspath $(WEB_NATIVE))/vx11 \
	  VX11_WEB_STARTER_DIR=$(abspath $(WEB_STARTER))/page npm test

# The README's picture of the page on a phone (docs/screenshots/phone.png), made again in
# Chromium; web-test checks that it shows the page as it is.
web-screenshots: web web-test-deps
	cd tests/web && npm ci --no-audit --no-fund --silent
	cd tests/web && VX11_WEB_DIR=$(abspath $(WEB_DIR)) VX11_UPDATE_SCREENSHOTS=1 \
	  node --test screenshot.test.js

# Load time, sizes and the renderer's CPU while idle and hidden.
web-measure: web web-test-deps
	cd tests/web && npm ci --no-audit --no-fund --silent
	cd tests/web && VX11_WEB_DIR=$(abspath $(WEB_DIR)) node measure.js

# Lighthouse and axe on the page and the site (tests/audit): scores printed, not asserted.
web-audit: web site web-test-deps
	cd tests/audit && npm ci --no-audit --no-fund --silent
	cd tests/audit && VX11_WEB_DIR=$(abspath $(WEB_DIR)) VX11_SITE_DIR=$(abspath $(SITE_DIR)) \
	  node audit.js

# The Debian packages vx11 and vx11-sdl in build/package, checked with lintian.
package: package-deps
	cmake -S . -B $(PACKAGE_DIR) -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
	  -DVX11_TESTS=OFF -DVX11_BENCH=OFF >/dev/null
	cmake --build $(PACKAGE_DIR) -j $(JOBS)
	cd $(PACKAGE_DIR) && rm -f *.deb && cpack -G DEB >/dev/null
	@ls $(PACKAGE_DIR)/*.deb
	lintian --fail-on error $(PACKAGE_DIR)/*.deb

# Installs a release build (PREFIX, default /usr/local; DESTDIR honoured).
PREFIX ?= /usr/local
install: run-deps
	cmake -S . -B build/install -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=$(PREFIX) \
	  -DVX11_TESTS=OFF -DVX11_BENCH=OFF >/dev/null
	cmake --build build/install -j $(JOBS)
	cmake --install build/install

# The issue as a static site in SITE_DIR; a built web page (make web) goes beside it as
# olvaso/, and the contents link to it. The page's copy is told the site's map (its meta
# "vx11-site", its compressed copies made again), so that it links back. The cover's date is
# the one the introduction is signed with; the colophon is issue/colophon.txt.
SITE_DIR ?= build/site
SITE_READER := $(if $(wildcard $(WEB_DIR)/index.html),olvaso/index.html)
SITE_READER_PAGE = $(SITE_DIR)/olvaso/index.html
SITE_MAP_META = <meta name="vx11-site" content="../oldalak.json">
define site_reader_copy
	cp -r $(WEB_DIR) $(SITE_DIR)/olvaso
	sed -i 's|<meta name="vx11-site" content="">|$(SITE_MAP_META)|' $(SITE_READER_PAGE)
	grep -qF '$(SITE_MAP_META)' $(SITE_READER_PAGE)
	gzip -9 -n -k -f $(SITE_READER_PAGE)
	if [ -e $(SITE_READER_PAGE).br ]; then brotli -q 11 -f -k $(SITE_READER_PAGE); fi
endef

# Only the packer and the sample issue are built for it.
site: deps
	cmake --preset release >/dev/null
	cmake --build --preset release --target issue vx11pack -j $(JOBS)
	rm -rf $(SITE_DIR)
	build/release/tools/vx11pack/vx11pack site $(ISSUE_DIR)/VX11.DAT -o $(SITE_DIR) \
	  --date="1996 kora nyara" --colophon=issue/colophon.txt \
	  $(if $(SITE_READER),--reader=$(SITE_READER))
	$(if $(SITE_READER),$(site_reader_copy))

# The site in Chromium: the web font, the search, the phone's width.
site-test: site web-test-deps
	cd tests/site && npm ci --no-audit --no-fund --silent
	cd tests/site && VX11_SITE_DIR=$(abspath $(SITE_DIR)) npm test

format:
	find src tests tools issue bench fuzz -name '*.cpp' -o -name '*.h' | xargs clang-format -i

# Fails, naming each place, where a source file is not as clang-format writes it.
format-check: deps
	find src tests tools issue bench fuzz \( -name '*.cpp' -o -name '*.h' \) -print0 | \
	  xargs -0 clang-format --dry-run --Werror

# clang-tidy with the checks of .clang-tidy on the dev build's files. `tidy` checks them all
# (some minutes); `tidy-changed` only the sources changed since the merge base with TIDY_BASE
# (a changed header brings the source of the same name), or since the last commit when there
# is no such branch or HEAD is on it (a merge then brings all it merged), which is what CI runs.
TIDY_FOLDERS := src tools issue tests bench
TIDY_BASE ?= main
tidy: build
	run-clang-tidy -p build/dev -j $(JOBS) -quiet $(addprefix $(CURDIR)/,$(addsuffix /,$(TIDY_FOLDERS)))

tidy-changed: build
	@base=$$(git merge-base HEAD $(TIDY_BASE) 2>/dev/null); \
	if [ -z "$$base" ] || [ "$$base" = "$$(git rev-parse HEAD)" ]; then \
	  base=$$(git rev-parse -q --verify HEAD~1); \
	fi; \
	if [ -z "$$base" ]; then $(MAKE) --no-print-directory tidy; exit $$?; fi; \
	files=$$(git diff --name-only $$base -- $(TIDY_FOLDERS) | grep -E '\.(cpp|h)$$' | \
	  sed 's/\.h$$/.cpp/' | sort -u | while read -r f; do [ -f "$$f" ] && echo "$(CURDIR)/$$f"; done); \
	if [ -z "$$files" ]; then echo "tidy: no changed sources since $$base"; exit 0; fi; \
	run-clang-tidy -p build/dev -j $(JOBS) -quiet $$files

clean:
	rm -rf build
