# User-facing targets: `make run` starts the program, `make test` runs every test,
# `make test-cluster` runs a study on a single-node Slurm, `make package` builds the Debian
# package build/vanesim_VERSION_ARCH.deb. Each first installs what is missing
# (scripts/deps.sh), then configures and builds with CMake.

BUILD      ?= build
SAN_BUILD  ?= build-san
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)

# The sanitizer build uses clang so that the libFuzzer targets can be built in it too.
SAN_CC  := $(shell command -v clang 2>/dev/null || echo cc)
SAN_CXX := $(shell command -v clang++ 2>/dev/null || echo c++)

.PHONY: run test test-cluster package deps configure build san-build

run: build
	@if [ -x $(BUILD)/vanesim ]; then exec $(BUILD)/vanesim; else exec $(BUILD)/vanesim-cli --help; fi

test: build san-build
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS)
	cd $(SAN_BUILD) && ctest --output-on-failure -j$(JOBS)

# A single-node Slurm on localhost runs a study as a job array and merges it (as root; see
# scripts/test-cluster.sh).  VANESIM_CLI=PROGRAM drives another program than build/vanesim-cli,
# which is then not built.
test-cluster: $(if $(VANESIM_CLI),,build)
	@scripts/test-cluster.sh

package: build
	cmake --build $(BUILD) --target package -j$(JOBS)

deps:
	@scripts/deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release >/dev/null

build: configure
	cmake --build $(BUILD) -j$(JOBS)

san-build: deps
	@cmake -S . -B $(SAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DVANESIM_SANITIZE=ON \
	    -DCMAKE_C_COMPILER=$(SAN_CC) -DCMAKE_CXX_COMPILER=$(SAN_CXX) >/dev/null
	cmake --build $(SAN_BUILD) -j$(JOBS)
