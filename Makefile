# make demo  - builds the programs the demo runs and runs the converter (and editor) on the sample cartridge
# make check - builds everything and runs every test
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

# What the demo runs: the sample builder, the converter and the editor.
DEMO_TARGETS = make-sample-rom romsmith tessrin

.PHONY: all deps configure build check demo clean

all: build

deps:
	@sh scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS) -- --no-print-directory

check: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

demo: configure
	@cmake --build $(BUILD) -j $(JOBS) --target $(DEMO_TARGETS) -- --no-print-directory
	@sh scripts/demo $(BUILD)

clean:
	rm -rf $(BUILD)
