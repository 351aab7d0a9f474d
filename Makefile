# Quib: the everyday commands. Everything builds into build/ (build/asan and build/tsan for the
# sanitizer runs).
BUILD      ?= build
ASAN_BUILD ?= build/asan
TSAN_BUILD ?= build/tsan
# The drawing thread counts the ThreadSanitizer run tries (0: the processor count).
TSAN_THREADS ?= 1 2 3 0
JOBS       ?= $(shell nproc)
PREFIX     ?= /usr/local
CMAKE_FLAGS ?=
FUZZ_SECONDS ?= 600

.PHONY: all deps configure programs run run-headless test test-fast test-asan test-tsan bench photographs ui-references fuzz format install uninstall clean

all: configure
	cmake --build $(BUILD) -j $(JOBS)

deps:
	@bash scripts/deps.sh

configure: deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null

# Running builds the programs and the runtime libraries they load, not the tests and benchmarks
# (make, make test and make bench build those).
programs: configure
	cmake --build $(BUILD) -j $(JOBS) --target programs

run: programs
	@if [ -x $(BUILD)/quib ]; then $(BUILD)/quib; else $(BUILD)/quib-headless; fi

run-headless: programs
	$(BUILD)/quib-headless

# The plain tree, then the whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer,
# then the runtime's tests under ThreadSanitizer at several drawing thread counts.
test: test-fast test-asan test-tsan

test-fast: all
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-asan: deps
	@cmake -S . -B $(ASAN_BUILD) -DQUIB_SANITIZE=ON -DQUIB_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug $(CMAKE_FLAGS) >/dev/null
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j $(JOBS) -E '_fuzz_'

# The rasterizer's and the runtime's tests (the ones that draw) with ThreadSanitizer; any report
# fails the run. The rasterizer's tests and those of threads and memory refused set their thread
# counts themselves, the runtime's run at every count of TSAN_THREADS.
TSAN_TESTS = raster_tests ddraw_tests d3drm_tests runtime_resource_tests
TSAN_RUN = TSAN_OPTIONS="halt_on_error=1 exitcode=66"
test-tsan: deps
	@cmake -S . -B $(TSAN_BUILD) -DQUIB_TSAN=ON -DQUIB_BENCH=OFF -DQUIB_DESKTOP=OFF $(CMAKE_FLAGS) >/dev/null
	cmake --build $(TSAN_BUILD) -j $(JOBS) --target $(TSAN_TESTS)
	cd $(TSAN_BUILD)/tests && $(TSAN_RUN) ./raster_tests --gtest_brief=1
	cd $(TSAN_BUILD)/tests && $(TSAN_RUN) ./runtime_resource_tests --gtest_brief=1
	@cd $(TSAN_BUILD)/tests && for n in $(TSAN_THREADS); do \
	  for t in ddraw_tests d3drm_tests; do \
	    echo "tsan: $$t at QUIB_RASTER_THREADS=$$n"; \
	    QUIB_RASTER_THREADS=$$n $(TSAN_RUN) ./$$t --gtest_brief=1 || exit 1; \
	  done; \
	done

# make bench BASELINE=other/build: both builds' benchmarks run alternately, minimums and medians
# side by side (ROUNDS, default 5).
bench: all
	@mkdir -p $(BUILD)
	$(if $(BASELINE),python3 scripts/bench-compare.py $(BASELINE) $(BUILD) $(or $(ROUNDS),5),bash scripts/bench.sh $(BUILD))

photographs: configure
	cmake --build $(BUILD) -j $(JOBS) --target photograph
	$(BUILD)/photograph res

# The reference captures of the About box, the system menu and a message box (on purpose only).
ui-references: configure
	cmake --build $(BUILD) -j $(JOBS) --target ui-references

fuzz: all
	bash scripts/fuzz-bmp.sh $(FUZZ_SECONDS)

# Formats every C++ file with clang-format (the style test checks it).
format:
	bash scripts/format.sh

# PREFIX (default /usr/local) and DESTDIR (a staging root put in front of it) as usual; what was
# put in place is listed in $(BUILD)/install_manifest.txt, which uninstall reads. Builds what it
# installs (the programs, their libraries, icons and manual pages), not the tests.
install: configure
	cmake --build $(BUILD) -j $(JOBS) --target install_parts
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix $(PREFIX)

uninstall:
	@DESTDIR="$(DESTDIR)" bash scripts/uninstall.sh $(BUILD)/install_manifest.txt

clean:
	rm -rf $(BUILD)
