# make demo  - builds the programs the demo runs and runs the converter (and editor) on the sample cartridge
# make check - builds everything and runs every test, then make asan-check
# make asan-check - builds everything with the sanitizers and the fuzz targets, runs every test there
# make bench - builds everything in Release in its own folder and runs every benchmark
# make windows       - cross-builds the Windows programs into build-windows/bin/ and dist/zorvan-tools-VERSION-windows.zip
# make windows-check - tests the Windows programs through wine against the Linux build
# make deb   - builds the Debian package dist/zorvan-tools_VERSION_amd64.deb (CPack) in its own folder
# make fuzz  - runs every fuzz target for FUZZ_TIME seconds (FUZZ_TARGETS picks some)
BUILD ?= build
BENCH_BUILD ?= build-bench
WINDOWS_BUILD = build-windows
DEB_BUILD ?= build-deb
# The checking build: clang with AddressSanitizer and UndefinedBehaviorSanitizer,
# the fuzz targets among its tests as short smoke runs.
ASAN_BUILD ?= build-asan
FUZZ_TIME ?= 60
FUZZ_TARGETS ?= $(shell awk '/^[a-z]/ {print $$1}' fuzz/targets)
# Every report stops the program with status 86, so a test that expects a
# refusal (status 1) cannot mistake a report for one.
SANITIZER_ENV = ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:exitcode=86 \
	UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1:exitcode=86 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan-suppressions
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

# What the demo runs: the sample builder, the converter, the editor, its
# whole-level renderer, and the helper that waits for the emulator's screenshot.
DEMO_TARGETS = make-sample-rom romsmith tessrin tessrin-render emulator-compare

.PHONY: all deps configure build check demo bench windows windows-check deb clean asan-configure asan-build asan-check fuzz

all: build

deps:
	@sh scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS) -- --no-print-directory

# The tests labelled "windows" test the Windows build: make windows-check runs
# them, and fails when the label chooses no test at all.
# Then the whole suite again in the checking build, with the fuzz smoke runs.
check: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS) -LE windows
	@$(MAKE) --no-print-directory asan-check

asan-configure: deps
	@CC=clang-14 CXX=clang++-14 cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" -DZT_SANITIZE=ON -DZT_FUZZ=ON >/dev/null

asan-build: asan-configure
	@cmake --build $(ASAN_BUILD) -j $(JOBS) -- --no-print-directory

asan-check: asan-build
	@cd $(ASAN_BUILD) && $(SANITIZER_ENV) ctest --output-on-failure -j $(JOBS) -LE windows

fuzz: asan-build
	@failed=""; for t in $(FUZZ_TARGETS); do \
		seeds=$$(awk -v t=$$t '$$1 == t {print $$2}' fuzz/targets); \
		log=$(ASAN_BUILD)/fuzz-runs/$$t.log; mkdir -p $(ASAN_BUILD)/fuzz-runs; \
		echo "==== $$t: $(FUZZ_TIME) s from seeds $$seeds, log in $$log"; \
		$(SANITIZER_ENV) sh fuzz/run_fuzz.sh $(ASAN_BUILD)/bin/$${t}_fuzz $(ASAN_BUILD)/fuzz-seeds/$$seeds \
			$(ASAN_BUILD)/fuzz-runs/$$t $(FUZZ_TIME) > $$log 2>&1 || failed="$$failed $$t"; \
		grep -E '^stat::(number_of_executed_units|new_units_added)|^SUMMARY|^artifact_prefix|Test unit written' $$log; \
	done; \
	[ -z "$$failed" ] || { echo "findings in:$$failed (inputs in $(ASAN_BUILD)/fuzz-runs/<target>/findings)"; exit 1; }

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
	@cd $(BUILD) && ctest --output-on-failure --no-tests=error -j $(JOBS) -L windows

# The package holds the three programs, their man pages, tessrin's desktop
# entry and the suite's data folder; only those are built for it (Release).
deb: deps
	@sh scripts/install-deps deb
	@cmake -S . -B $(DEB_BUILD) -DCMAKE_BUILD_TYPE=Release -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON >/dev/null
	@cmake --build $(DEB_BUILD) -j $(JOBS) --target romsmith tessrin tessrin-render man-pages -- --no-print-directory
	@rm -rf $(DEB_BUILD)/package
	@cd $(DEB_BUILD) && cpack -G DEB -B $(abspath $(DEB_BUILD))/package >/dev/null
	@mkdir -p dist && cp $(DEB_BUILD)/package/zorvan-tools_*_amd64.deb dist/
	@ls dist/zorvan-tools_*_amd64.deb

clean:
	rm -rf $(BUILD) $(BENCH_BUILD) $(ASAN_BUILD) $(DEB_BUILD)
