# Thin wrapper over CMake. `make run` and `make test` install what is missing first.
BUILD ?= build
FUZZ_BUILD ?= build-fuzz
ASAN_BUILD ?= build-asan
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
ifdef CI
CMAKE_FLAGS += -DREADER_WERROR=ON
endif

.PHONY: all deps bench-deps build run test unit-tests unit-tests-asan fuzz fuzz-replay bench format clean

all: build

deps:
	@scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

run: build
	cd $(BUILD)/bin && ./reader

test: unit-tests unit-tests-asan fuzz-replay

unit-tests: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# The same unit tests built with clang under AddressSanitizer and UBSan. Tests bound to the
# system media player's timing can miss their moment under the sanitizers' slowdown: a test
# that fails runs once more (the plain run above allows no second try).
unit-tests-asan: deps
	CC=clang CXX=clang++ cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DREADER_SANITIZE=ON $(CMAKE_FLAGS)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && QT_QPA_PLATFORM=offscreen UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --output-on-failure --repeat until-pass:2 -j $(JOBS)

# The fuzz targets build with clang under AddressSanitizer and UBSan; CI replays the corpus.
fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DREADER_FUZZ=ON
	cmake --build $(FUZZ_BUILD) -j $(JOBS)

fuzz-replay: fuzz
	@set -e; for f in $(FUZZ_BUILD)/bin/*_fuzzer; do \
	  [ -x "$$f" ] || continue; \
	  name=$$(basename $$f); \
	  echo "Replaying corpus of $$name"; \
	  QT_QPA_PLATFORM=offscreen $$f -runs=0 fuzz/corpus/$$name; \
	done

# The benchmarks also measure peer libraries and programs, which only they need.
bench-deps:
	@scripts/install-deps.sh --bench

bench: bench-deps build
	QT_QPA_PLATFORM=offscreen $(BUILD)/bin/reader_bench

format:
	find src tests bench fuzz -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(FUZZ_BUILD) $(ASAN_BUILD)
