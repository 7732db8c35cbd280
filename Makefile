# Two entry points: `make run` starts the game, `make test` builds and runs every test.
BUILD_DIR ?= build
ARGS ?=

.PHONY: all bootstrap configure build run test bench clean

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
