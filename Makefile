# Two entry points: `make run` starts the game, `make test` builds and runs every test.
BUILD_DIR ?= build
ARGS ?=

WEB_DIR ?= build-web
WEB_PORT ?= 8080

.PHONY: all bootstrap configure build run test bench clean web web-test serve-web

all: build

bootstrap:
	@scripts/bootstrap

configure: bootstrap
	@if [ ! -f $(BUILD_DIR)/build.ninja ]; then cmake -S . -B $(BUILD_DIR) -G Ninja; fi

build: configure
	@cmake --build $(BUILD_DIR)

run: build
	@$(BUILD_DIR)/furrow $(ARGS)

test: build
	@ctest --test-dir $(BUILD_DIR) --output-on-failure -j2

bench: build
	@for b in $(BUILD_DIR)/bench_*; do $$b; done

clean:
	@rm -rf $(BUILD_DIR)

# The browser build (WebAssembly + WebGL 2) into $(WEB_DIR); scripts/bootstrap-web installs the
# toolchain and builds the C libraries for it once.
web:
	@scripts/bootstrap-web $(WEB_DIR)
	@if [ ! -f $(WEB_DIR)/build.ninja ]; then NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B $(WEB_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release; fi
	@NODE_PATH=/usr/share/nodejs cmake --build $(WEB_DIR) --target furrow furrow_tests

serve-web: web
	@scripts/serve-web --dir $(WEB_DIR) --port $(WEB_PORT)

# The web build's tests: the unit tests under node, then the game in headless Chromium.
web-test:
	@tests/web/run $(WEB_DIR)
