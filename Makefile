# Quick start: `make run` and `make test`. Both install what is missing first.
BUILD_DIR ?= build
SAN_DIR ?= build-san
BENCH_DIR ?= build-bench
NETNS_RUN = ./tests/support/netns-run.sh
JOBS ?= $(shell nproc)

.PHONY: all deps build run test sanitize-test bench soak clean

all: build

deps:
	@./scripts/install-deps.sh

build: deps
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	./$(BUILD_DIR)/rake-remote

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS) -LE soak

# The same tests in a build with AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize-test: deps
	@cmake -S . -B $(SAN_DIR) -DCMAKE_BUILD_TYPE=Debug -DRAKE_REMOTE_SANITIZE=ON >/dev/null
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

# The long runs: the end-to-end tests under valgrind, and the soak.
soak: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j 2 -L soak

clean:
	rm -rf $(BUILD_DIR) $(SAN_DIR) $(BENCH_DIR)
