# The two commands of the README, and the benchmarks.
#   make run    build and start the browser on the sample memory card
#   make test   run every test on an optimised build and with AddressSanitizer and
#               UndefinedBehaviorSanitizer, and the threaded ones with ThreadSanitizer
#   make bench  build optimised and run the benchmarks
#   make soak   build with the sanitizers and run the random-input soak for SOAK_MINUTES
#               minutes (MQ_SOAK_SEED=n repeats a seed's choices)
#   make guide-shots  take the user's guide's screenshots again (docs/guide/*.png)
JOBS ?= $(shell nproc)
SOAK_MINUTES ?= 30
CMAKE_GEN = -G Ninja

.PHONY: deps run test test-asan test-tsan bench build guide-shots soak clean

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

soak: deps
	cmake -S . -B build-test $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DMQ_SANITIZE=ON >/dev/null
	cmake --build build-test -j $(JOBS) --target test_journey_soak
	@scripts/run-soak build-test $(SOAK_MINUTES)

clean:
	rm -rf build build-test build-tsan build-bench
