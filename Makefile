# make run   installs what is missing, builds, opens the window on a sample archive
# make test  installs what is missing, builds, runs every test; then the
#            engine's and parser's tests again under ASan and UBSan
#            ($(BUILD)-asan) and each fuzz target for 20 s ($(BUILD)-fuzz)
# make bench builds and runs the benchmarks (on demand, not part of test)
# make coverage  line coverage of the engine by its tests, per folder, in
#            $(BUILD)-coverage (gcc --coverage and gcovr; not part of test)
# make install  builds, then installs kobiki and kobiki-lha with their desktop
#            entry, icons, MIME data, metainfo and manual pages under $(PREFIX)
#            (default /usr/local), below $(DESTDIR) when that is set
# make package  builds $(BUILD)/kobiki_<version>_amd64.deb

BUILD ?= build
JOBS  ?= $(shell nproc)
PREFIX ?= /usr/local

.PHONY: all deps configure build test run bench coverage install package clean

all: build

deps:
	./scripts/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release

build: configure
	cmake --build $(BUILD) -j$(JOBS)

test: build
	JOBS=$(JOBS) ./scripts/run-tests.sh $(BUILD)

run: build
	$(BUILD)/kobiki $(BUILD)/sample.lzh

bench: build
	./scripts/run-benchmarks.sh $(BUILD)

coverage: deps
	JOBS=$(JOBS) ./scripts/run-coverage.sh $(BUILD)-coverage

# cmake --install reads DESTDIR from the environment.
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

package: build
	cd $(BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD) $(BUILD)-asan $(BUILD)-fuzz $(BUILD)-coverage
