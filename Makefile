# The two commands of the README, and the benchmarks.
#   make run    build and start the browser on the sample memory card
#   make test   run every test on an optimised build and with AddressSanitizer and
#               UndefinedBehaviorSanitizer, and the threaded ones with ThreadSanitizer
#   make bench  build optimised and run the benchmarks
#   make guide-shots  take the user's guide's screenshots again (docs/guide/*.png)
JOBS ?= $(shell nproc)
CMAKE_GEN = -G Ninja

.PHONY: deps run test test-asan test-tsan bench build guide-shots clean

deps:
	@scripts/install-deps

build: deps
	cmake -S . -B build $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build build -j $(JOBS)

run: build
	@scripts/run-browser build

test: deps
	cmake -S . -B build $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build build -j $(JOBS)
	cmake -S . -B build-test $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DMQ_SANITIZE=ON >/dev/null
	cmake --build build-test -j $(JOBS)
	cmake -S . -B build-tsan $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DMQ_TSAN=ON >/dev/null
	cmake --build build-tsan -j $(JOBS)
	@scripts/run-tests

bench: deps
	cmake -S . -B build-bench $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DMQ_BENCH=ON >/dev/null
	cmake --build build-bench -j $(JOBS)
	@scripts/run-bench build-bench

guide-shots: build
	@scripts/guide-shots build

clean:
	rm -rf build build-test build-tsan build-bench
