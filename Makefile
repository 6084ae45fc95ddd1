# Thin wrapper over the CMake presets.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
BUILD = build

# Linux on arm64, armhf (32-bit) and s390x (big-endian): cross-built with
# Debian's cross compilers, the tests run under qemu-user.
CROSS = linux-arm64 linux-armhf linux-s390x

.PHONY: all release debug asan test test-release test-asan windows test-windows demo docs \
        program package package-windows fuzz bench clean \
        $(CROSS) test-cross $(addprefix test-,$(CROSS)) package-cross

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
# The console tests get a Wine session to themselves: after the other tests
# Wine's desktop may have to start again, and a console that turns typed keys
# into key events can stall while it does.
windows:
	cmake --preset windows
	cmake --build --preset windows -j $(JOBS)

# A run that Wine itself failed to start is made again (tools/wine-run); each
# such retry is listed in build/windows/wine-retries.log and shown at the end.
test-windows: windows program
	rm -f $(BUILD)/windows/wine-retries.log
	tools/wine-session ctest --preset windows -j $(JOBS) -E '^WindowsConsole\.'
	tools/wine-session ctest --preset windows -j $(JOBS) -R '^WindowsConsole\.'
	tools/wine-session tests/package/check_windows_zip.sh $(BUILD)/windows . $(BUILD)/release/varnok10
	@! [ -s $(BUILD)/windows/wine-retries.log ] || cat $(BUILD)/windows/wine-retries.log

# The Windows zip, in build/windows/ (varnok10-VERSION-win64.zip).
package-windows: windows
	cd $(BUILD)/windows && cpack -G ZIP

# The release program alone, without the tests (and its compressed manual
# pages and changelog, so that cmake --install works after it).
program:
	cmake --preset release
	cmake --build --preset release -j $(JOBS) --target varnok10 varnok10_packaged_docs

# The cross builds (CROSS, above); their tests run under qemu-user.
$(CROSS):
	cmake --preset $@
	cmake --build --preset $@ -j $(JOBS)

test-cross: $(addprefix test-,$(CROSS)) package-cross

$(addprefix test-,$(CROSS)): test-%: %
	ctest --preset $* -j $(JOBS)

# Their Debian packages, in build/linux-ARCH/ (varnok10_VERSION_ARCH.deb:
# arm64 for 64-bit Raspberry Pi OS, armhf for 32-bit, and s390x); the program
# of each, under qemu-user, must write the native program's bulletins.
package-cross: program $(CROSS)
	for preset in $(CROSS); do \
	  rm -f $(BUILD)/$$preset/varnok10_*.deb; \
	  (cd $(BUILD)/$$preset && cpack -G DEB) || exit 1; \
	done
	tests/package/check_cross_bulletins.sh . $(BUILD)/release/varnok10 \
	  $(foreach preset,$(CROSS),$(BUILD)/$(preset)/varnok10_*.deb)

# Run varnok10 on examples/ and show the bulletin it writes to
# examples/out/VARNOK10.ANS with varnok10-show (a UTF-8 terminal of at least
# 80 columns and 24 rows).
demo: program
	mkdir -p examples/out
	cd examples && ../$(BUILD)/release/varnok10 </dev/null
	@viewer/varnok10-show examples/out/VARNOK10.ANS || true

# The picture of the example's bulletin in the README, made with ansilove.
docs: program
	mkdir -p examples/out docs
	cd examples && ../$(BUILD)/release/varnok10 >/dev/null
	ansilove -q -o docs/bulletin.png examples/out/VARNOK10.ANS

# The Debian package, in build/release/ (varnok10_VERSION_ARCH.deb).
package: release
	cd $(BUILD)/release && cpack -G DEB

# libFuzzer targets built with clang (build/fuzz), each run for FUZZ_SECONDS.
FUZZ_SECONDS ?= 60
fuzz:
	fuzz/run_fuzzers.sh $(BUILD)/fuzz $(FUZZ_SECONDS)

# varnok10 against a minimal static C program; see bench/README.md.
bench: release
	bench/bench.sh $(BUILD)/release/varnok10

clean:
	rm -rf $(BUILD)
