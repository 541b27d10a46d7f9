# make demo  - builds the programs the demo runs and runs the converter (and editor) on the sample cartridge
# make check - builds everything and runs every test
# make bench - builds everything in Release in its own folder and runs every benchmark
# make windows       - cross-builds the Windows programs into build-windows/bin/ and dist/zorvan-tools-windows.zip
# make windows-check - tests the Windows programs through wine against the Linux build
BUILD ?= build
BENCH_BUILD ?= build-bench
WINDOWS_BUILD = build-windows
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

# What the demo runs: the sample builder, the converter and the editor.
DEMO_TARGETS = make-sample-rom romsmith tessrin

.PHONY: all deps configure build check demo bench windows windows-check clean

all: build

deps:
	@sh scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS) -- --no-print-directory

# The tests labelled "windows" test the Windows build: make windows-check runs them.
check: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS) -LE windows

demo: configure
	@cmake --build $(BUILD) -j $(JOBS) --target $(DEMO_TARGETS) -- --no-print-directory
	@sh scripts/demo $(BUILD)

# Every program built from bench/*_bench.cpp and every script bench/*.sh (run
# with the build folder as its argument and ZT_BIN_DIR naming the programs'
# folder) prints its result last; the full outputs stay in BENCH_BUILD/results.
bench: deps
	@cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(BENCH_BUILD) -j $(JOBS) -- --no-print-directory
	@mkdir -p $(BENCH_BUILD)/results; failed=0; \
	for src in bench/*_bench.cpp bench/*.sh; do \
	  [ -e "$$src" ] || continue; \
	  name=$$(basename "$$src"); name=$${name%.*}; out=$(BENCH_BUILD)/results/$$name.txt; \
	  case "$$src" in *.sh) cmd="sh $$src $(abspath $(BENCH_BUILD))";; *) cmd=$(BENCH_BUILD)/bin/$$name;; esac; \
	  if ZT_BIN_DIR=$(abspath $(BENCH_BUILD))/bin $$cmd >"$$out" 2>&1; then tail -n 1 "$$out"; \
	  else echo "$$name: FAILED (see $$out)"; failed=1; fi; \
	done; exit $$failed

# The Windows build's libraries are built once per source version into
# ~/.cache/zorvan-tools (outside the repository) and reused from there.
windows:
	@JOBS=$(JOBS) sh scripts/windows-build $(WINDOWS_BUILD)

windows-check: windows build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS) -L windows

clean:
	rm -rf $(BUILD) $(BENCH_BUILD) $(WINDOWS_BUILD) dist
