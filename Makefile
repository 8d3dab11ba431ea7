# make run   installs what is missing, builds, opens the window on a sample archive
# make test  installs what is missing, builds, runs every test
# make bench builds and runs the benchmarks (on demand, not part of test)

BUILD ?= build
JOBS  ?= $(shell nproc)

.PHONY: all deps configure build test run bench clean

all: build

deps:
	./scripts/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release

build: configure
	cmake --build $(BUILD) -j$(JOBS)

test: build
	./scripts/run-tests.sh $(BUILD)

run: build
	$(BUILD)/kobiki $(BUILD)/sample.lzh

bench: build
	./scripts/run-benchmarks.sh $(BUILD)

clean:
	rm -rf $(BUILD)
