# Quick start: `make run` and `make test`. Both install what is missing first:
# `make run` only what the program needs, `make test` the rest as well.
BUILD_DIR ?= build
SAN_DIR ?= build-san
BENCH_DIR ?= build-bench
NETNS_RUN = ./tests/support/netns-run.sh
JOBS ?= $(shell nproc)
# `make run DEFAULT_TARGET=192.168.1.20`: the address the program starts with
# (kept in the build for later builds).
DEFAULT_TARGET ?=
TARGET_OPTION = $(if $(DEFAULT_TARGET),-DRAKE_REMOTE_DEFAULT_TARGET=$(DEFAULT_TARGET))

.PHONY: all deps deps-run program build run test sanitize-test bench soak clean

all: program

deps-run:
	@./scripts/install-deps.sh run

deps:
	@./scripts/install-deps.sh test

# The program alone, without the tests.
program: deps-run
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF $(TARGET_OPTION) >/dev/null
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target rake-remote

# The program and every test.
build: deps
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON $(TARGET_OPTION) >/dev/null
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: program
	./$(BUILD_DIR)/rake-remote

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS) -LE soak

# The same tests in a build with AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize-test: deps
	@cmake -S . -B $(SAN_DIR) -DCMAKE_BUILD_TYPE=Debug -DRAKE_REMOTE_SANITIZE=ON -DBUILD_TESTING=ON >/dev/null
	@cmake --build $(SAN_DIR) -j $(JOBS)
	cd $(SAN_DIR) && ctest --output-on-failure -j $(JOBS) -LE soak

# Benchmarks, each in a private network namespace: figures and ratios.
bench: deps
	@cmake -S . -B $(BENCH_DIR) -DCMAKE_BUILD_TYPE=Release -DRAKE_REMOTE_BENCH=ON -DBUILD_TESTING=OFF >/dev/null
	@cmake --build $(BENCH_DIR) -j $(JOBS)
	$(NETNS_RUN) ./$(BENCH_DIR)/bench/bench_motion
	$(NETNS_RUN) ./$(BENCH_DIR)/bench/bench_startup
	$(NETNS_RUN) ./$(BENCH_DIR)/bench/bench_frame
	$(NETNS_RUN) ./$(BENCH_DIR)/bench/bench_idle

# The long runs: the end-to-end tests under valgrind, and the soak, side by
# side; their output in full (the soak's figures, memcheck's summary).
soak: build
	cd $(BUILD_DIR) && ctest -V -j 2 -L soak

clean:
	rm -rf $(BUILD_DIR) $(SAN_DIR) $(BENCH_DIR)
