# Quib: the everyday commands. Everything builds into build/ (and build/asan for the sanitizer run).
BUILD      ?= build
ASAN_BUILD ?= build/asan
JOBS       ?= $(shell nproc)
PREFIX     ?= /usr/local
CMAKE_FLAGS ?=
FUZZ_SECONDS ?= 600

.PHONY: all deps configure programs run run-headless test test-fast test-asan bench photographs ui-references fuzz format install uninstall clean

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

# The plain tree, then the whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer.
test: test-fast test-asan

test-fast: all
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-asan: deps
	@cmake -S . -B $(ASAN_BUILD) -DQUIB_SANITIZE=ON -DQUIB_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug $(CMAKE_FLAGS) >/dev/null
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j $(JOBS) -E '_fuzz_'

bench: all
	@mkdir -p $(BUILD)
	bash scripts/bench.sh $(BUILD)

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
# put in place is listed in $(BUILD)/install_manifest.txt, which uninstall reads.
install: all
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix $(PREFIX)

uninstall:
	@DESTDIR="$(DESTDIR)" bash scripts/uninstall.sh $(BUILD)/install_manifest.txt

clean:
	rm -rf $(BUILD)
