# Two set-up commands: `make demo` and `make test`. `make` only builds.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: all build deps test demo bench clean format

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

demo: deps
	$(MAKE) build
	./scripts/demo

# The benchmarks' peers are installed here only; a machine that cannot install them still runs
# the benchmarks, which skip what is missing. The ratios are gathered at the end.
bench: build
	-./scripts/install-deps --bench
	@rm -f $(BUILD)/bench.log
	@for b in $(BUILD)/bin/bench-*; do echo "== $$b"; OPENBLAS_NUM_THREADS=1 $$b; done \
	  | tee $(BUILD)/bench.log
	@echo "== ratios"; grep -i -E "ratio|/ FreeFEM|goal" $(BUILD)/bench.log || true

format:
	find src apps tests bench -name '*.cpp' -o -name '*.hpp' | xargs clang-format -i

clean:
	rm -rf $(BUILD)
