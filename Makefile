# Two set-up commands: `make demo` and `make test`. `make` only builds. `make sanitize` runs the
# suite and the fuzz targets under the sanitizers in build-asan; `make fuzz` the fuzz targets.
BUILD ?= build
SAN_BUILD ?= build-asan
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: all build deps test sanitize fuzz demo bench clean format

all: build

deps:
	./scripts/install-deps

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

build: $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

test: deps
	$(MAKE) build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest -j $(JOBS) --output-on-failure

sanitize:
	./scripts/install-deps --sanitize
	SAN_BUILD=$(SAN_BUILD) JOBS=$(JOBS) ./scripts/sanitize

fuzz:
	./scripts/install-deps --sanitize
	SAN_BUILD=$(SAN_BUILD) JOBS=$(JOBS) ./scripts/sanitize fuzz

# The demo needs the programs and their data only, not the tests and benchmarks.
demo: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target korvid_programs
	./scripts/demo

# The benchmarks' peers are installed here only; a machine that cannot install them still runs
# the benchmarks, which skip what is missing. Configuring again finds the peers just installed.
# The figures with a goal are gathered at the end.
bench:
	-./scripts/install-deps --bench
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)
	$(MAKE) build
	@rm -f $(BUILD)/bench.log
	@for b in $(BUILD)/bin/bench-*; do echo "== $$b"; OPENBLAS_NUM_THREADS=1 $$b; done \
	  | tee $(BUILD)/bench.log
	@echo "== goals"; grep -i "goal" $(BUILD)/bench.log || true

format:
	find src apps tests bench -name '*.cpp' -o -name '*.hpp' | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(SAN_BUILD)
