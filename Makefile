# Thin wrapper over the CMake presets.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
BUILD = build

.PHONY: all release debug asan test test-release test-asan demo bench clean

all: release

release debug asan:
	cmake --preset $@
	cmake --build --preset $@ -j $(JOBS)

test: test-release test-asan

test-release: release
	ctest --preset release -j $(JOBS)

test-asan: asan
	ctest --preset asan -j $(JOBS)

# Windows: cross-built with MinGW-w64; the tests run under a Wine of their own.
windows:
	cmake --preset windows
	cmake --build --preset windows -j $(JOBS)

test-windows: windows
	tools/wine-session ctest --preset windows -j $(JOBS)

demo: release
	mkdir -p examples/out
	cd examples && ../$(BUILD)/release/varnok10

# varnok10 against a minimal static C program; see bench/README.md.
bench: release
	bench/bench.sh $(BUILD)/release/varnok10

clean:
	rm -rf $(BUILD)
