# Front door: `make run` builds and starts the program, `make test` runs every test.
BUILD_DIR ?= build
ASAN_DIR ?= build-asan
BENCH_DIR ?= build-release
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_SHORT_SECONDS ?= 20
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
SOURCES = $(shell git ls-files '*.cpp' '*.h' 2>/dev/null)

export QT_QPA_PLATFORM ?= offscreen
# Compiler cache hits across clones and build directories of the same sources.
export CCACHE_BASEDIR ?= $(CURDIR)

.PHONY: all deps build run test test-asan bench format format-check clean fuzz fuzz-short

all: build

deps:
	@scripts/install-deps

$(BUILD_DIR)/build.ninja: | deps
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

$(ASAN_DIR)/build.ninja: | deps
	cmake -S . -B $(ASAN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKADRUM_SANITIZE=ON $(CMAKE_FLAGS)

build: deps $(BUILD_DIR)/build.ninja
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	env -u QT_QPA_PLATFORM $(BUILD_DIR)/src/app/kadrum

test: build format-check $(ASAN_DIR)/build.ninja
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)
	cmake --build $(ASAN_DIR) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
		ctest --test-dir $(ASAN_DIR) --output-on-failure -j $(JOBS)
	$(MAKE) fuzz-short

format: deps
	clang-format -i $(SOURCES)

format-check: deps
	@clang-format --dry-run --Werror $(SOURCES) || (echo "Run 'make format' to fix the formatting." >&2; exit 1)

# The fuzz targets, built by clang with libFuzzer; each runs FUZZ_SECONDS.
$(FUZZ_DIR)/build.ninja: | deps
	cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
		-DKADRUM_FUZZ=ON -DKADRUM_SANITIZE=ON -DKADRUM_BUILD_TESTS=OFF $(CMAKE_FLAGS)

fuzz: deps $(FUZZ_DIR)/build.ninja
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target kadrum_fuzzers
	scripts/run-fuzzers $(FUZZ_DIR) $(FUZZ_SECONDS)

# The short pass that `make test` runs, so that a regression shows at once.
fuzz-short:
	$(MAKE) fuzz FUZZ_SECONDS=$(FUZZ_SHORT_SECONDS)

clean:
	rm -rf $(BUILD_DIR) $(ASAN_DIR) $(FUZZ_DIR)

# The performance figures against peer tools: one table, also written to bench/RESULTS.md.
bench: deps
	BENCH_BUILD_DIR=$(BENCH_DIR) JOBS=$(JOBS) scripts/bench
