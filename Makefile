# Front door: `make run` builds and starts the program, `make check` runs the fast tests after a
# change, `make test` runs every test in every build (what CI runs), `make package` makes the
# Debian package. The builds are the presets
# of CMakePresets.json, each in its own directory: build/ (dev), build-asan/ (asan-ubsan),
# build-tsan/ (tsan), build-fuzz/ (fuzz) and build-release/ (release, for `make bench`).
FUZZ_SECONDS ?= 60
FUZZ_SHORT_SECONDS ?= 10
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
SOURCES = $(shell git ls-files '*.cpp' '*.h' 2>/dev/null)

export QT_QPA_PLATFORM ?= offscreen
# Compiler cache hits across clones and build directories of the same sources: paths relative to
# the clone, and the working directory (which -g would put in the key) left out of the key.
export CCACHE_BASEDIR ?= $(CURDIR)
export CCACHE_NOHASHDIR ?= 1

.PHONY: all deps build run check test test-dev test-asan test-tsan bench format format-check \
	clean fuzz fuzz-short package

all: build

deps:
	@scripts/install-deps

# A build directory is configured from its preset once, and again when the presets change.
build/build.ninja: CMakePresets.json | deps
	cmake --preset dev $(CMAKE_FLAGS)
	@touch $@

build-asan/build.ninja: CMakePresets.json | deps
	cmake --preset asan-ubsan $(CMAKE_FLAGS)
	@touch $@

build-tsan/build.ninja: CMakePresets.json | deps
	cmake --preset tsan $(CMAKE_FLAGS)
	@touch $@

build-fuzz/build.ninja: CMakePresets.json | deps
	cmake --preset fuzz $(CMAKE_FLAGS)
	@touch $@

build: deps build/build.ninja
	cmake --build --preset dev -j $(JOBS)

run: build
	env -u QT_QPA_PLATFORM build/src/app/kadrum

# The Debian package of the developer build, build/kadrum_<version>_<arch>.deb: both programs,
# the desktop entry, the icon and the AppStream file; `apt install ./build/kadrum_*.deb`.
package: build
	cd build && cpack -G DEB

# The developer build and its tests without those labelled slow.
check: build
	ctest --preset check -j $(JOBS)

# Formatting, every test of the developer build, every test again under AddressSanitizer and
# UndefinedBehaviorSanitizer, the tests labelled threads under ThreadSanitizer, then the short
# fuzz pass.
test: format-check test-dev test-asan test-tsan fuzz-short

test-dev: build
	ctest --preset dev -j $(JOBS)

# The sanitizer builds build only the test executables they run.
test-asan: build-asan/build.ninja
	cmake --build --preset asan-ubsan -j $(JOBS)
	ctest --preset asan-ubsan -j $(JOBS)

test-tsan: build-tsan/build.ninja
	cmake --build --preset tsan -j $(JOBS)
	ctest --preset tsan -j $(JOBS)

format: deps
	clang-format -i $(SOURCES)

format-check: deps
	@want=$$(sed -n 's/^# clang-format major version: //p' .clang-format); \
	have=$$(clang-format --version | sed -n 's/.*clang-format version \([0-9]*\).*/\1/p'); \
	if [ "$$have" != "$$want" ]; then \
		echo "error: .clang-format is written for clang-format $$want, and the installed one is" \
			"major version $${have:-unknown}; other majors format differently." >&2; \
		exit 1; \
	fi
	@clang-format --dry-run --Werror $(SOURCES) || (echo "Run 'make format' to fix the formatting." >&2; exit 1)

# The fuzz targets, built by clang with libFuzzer; each runs FUZZ_SECONDS, JOBS of them at once.
fuzz: build-fuzz/build.ninja
	cmake --build --preset fuzz -j $(JOBS)
	JOBS=$(JOBS) scripts/run-fuzzers build-fuzz $(FUZZ_SECONDS)

# The short pass that `make test` runs, so that a regression shows at once. Planted off-by-one
# reads, an integer overflow and broken promises of the mask text and the template were all
# found within a second of fuzzing from the seeds; ten seconds leave room for a slow machine.
fuzz-short:
	$(MAKE) --no-print-directory fuzz FUZZ_SECONDS=$(FUZZ_SHORT_SECONDS)

clean:
	rm -rf build build-asan build-tsan build-fuzz

# The performance figures against peer tools: one table, also written to bench/RESULTS.md.
bench: deps
	BENCH_BUILD_DIR=build-release JOBS=$(JOBS) scripts/bench
