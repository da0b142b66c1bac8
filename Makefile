# Front door: `make run` and `make test`. Both set up what is missing first.
BUILD ?= build
JOBS ?= $(shell nproc)
# ON turns compiler warnings into errors (CI sets it).
WERROR ?= OFF
# The build's own makes say nothing of the folders they enter.
MAKEFLAGS += --no-print-directory

.PHONY: all setup configure build run test test-sanitize test-threads fuzz bench glyphs format deb clean \
	web serve-web

all: build

setup:
	@tools/setup-deps.sh

configure: setup
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCAMPO_WERROR=$(WERROR) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@$(BUILD)/bin/campo

test: build
	@cd $(BUILD) && ctest --output-on-failure --timeout 300 -j $(JOBS)

test-sanitize: setup
	@cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DCAMPO_SANITIZE=ON -DCAMPO_WERROR=$(WERROR) >/dev/null
	@cmake --build build-sanitize -j $(JOBS)
	@cd build-sanitize && ctest --output-on-failure --timeout 600 -j $(JOBS)

# The interpreter is the one part that runs threads (dir /s scans folders ahead); its tests
# run again under ThreadSanitizer.
test-threads: setup
	@cmake -S . -B build-threads -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCAMPO_SANITIZE_THREADS=ON -DCAMPO_WITH_WINDOW=OFF -DCAMPO_WERROR=$(WERROR) >/dev/null
	@cmake --build build-threads -j $(JOBS) --target dos_tests
	@build-threads/tests/dos_tests --gtest_brief=1

fuzz: setup
	@tools/run-fuzzers.sh $(or $(SECONDS),60)

bench: build
	@cmake --build $(BUILD) -j $(JOBS) --target benchmarks
	@tools/run-benchmarks.sh $(BUILD)

glyphs: build
	@$(BUILD)/bin/tools/make-glyph-tables /usr/share/consolefonts console/glyphs_generated.cpp

# The suite as a web page in build-web/ (Emscripten), with the native build's drive C as the
# template it lays out drive C from; serve-web serves it on 127.0.0.1.
WEB_BUILD ?= build-web
WEB_PORT ?= 8080
# Debian's emscripten finds its JavaScript parser (node-acorn) only on Debian's module path.
export NODE_PATH := $(NODE_PATH):/usr/share/nodejs
web: build
	@tools/setup-deps.sh web
	@emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release \
		-DCAMPO_DRIVE_TEMPLATE=$(abspath $(BUILD))/drive-c >/dev/null
	@cmake --build $(WEB_BUILD) -j $(JOBS)

serve-web: web
	@echo "CampoMAX en http://127.0.0.1:$(WEB_PORT)/"
	@python3 -m http.server $(WEB_PORT) --bind 127.0.0.1 --directory $(WEB_BUILD)

# Formats every source file but the generated glyph tables with the tree's .clang-format.
format: setup
	@git ls-files '*.cpp' '*.h' | grep -v glyphs_generated | xargs clang-format -i

# The Debian package, built with dpkg-buildpackage in a tree of its own and checked with lintian:
# build-deb/campomax_<version>-<revision>_<arch>.deb.
deb: setup
	@JOBS=$(JOBS) tools/package/make-deb.sh build-deb

clean:
	rm -rf $(BUILD) build-sanitize build-threads build-fuzz build-deb $(WEB_BUILD)
