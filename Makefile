# Two commands do all the set-up: `make run` and `make test`.
BUILD_DIR ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

# What `make run` needs: the interactive program, the programs it starts
# (they live beside it in the installation directory $(BUILD_DIR)/bin, with
# the installation files copied there when the build is configured) and the
# run tool of the headless example run. The tests are
# built by `make test` only.
PROGRAMS = QueldaC QueldaSim MarloSim QueldaIntCheck IntCheck SorrelLHS quelda_run

# The build's own progress only: no "Entering directory" line from the
# nested makes of the generated build.
QUIET = -- --no-print-directory

.PHONY: all deps configure programs build run test clean

all: build

deps:
	@bash scripts/install-deps.sh

# Under CI (CI set in the environment) warnings are errors.
WERROR = $(if $(CI),ON,OFF)

configure: deps
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release -DQUELDA_WERROR=$(WERROR) > /dev/null

programs: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target $(PROGRAMS) $(QUIET)

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) $(QUIET)

run: programs
	@bash scripts/run-example.sh $(BUILD_DIR)

test: build
	@cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD_DIR)
