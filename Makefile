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

.PHONY: all deps configure programs build run test sanitize clean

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

# The whole project built with the address and undefined-behaviour
# sanitizers in its own build directory, and the whole test suite run there.
# The first report ends the program that made it, so any report fails the
# suite. The engines' programs are sanitized too: the tests that run them
# compare their outputs with the stored results, so the build keeps the
# project's exact-arithmetic flags (no contraction, no fast-math). Warnings
# stay warnings here: the instrumented code makes the compiler report
# uninitialised values in the standard library that are not there. Leaks
# are reported too, but for the caches the font library keeps until exit
# (scripts/lsan.supp). The build runs each test program once to list its
# tests, so it runs under the same options.
SANITIZE_DIR ?= build-asan
SANITIZE_FLAGS = -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer
SANITIZE_ENV = ASAN_OPTIONS=halt_on_error=1:detect_leaks=1 \
               LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp \
               UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

sanitize: deps
	@cmake -S . -B $(SANITIZE_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUELDA_WERROR=OFF \
	       -DCMAKE_CXX_FLAGS="$(SANITIZE_FLAGS)" \
	       -DCMAKE_EXE_LINKER_FLAGS="$(SANITIZE_FLAGS)" > /dev/null
	@$(SANITIZE_ENV) cmake --build $(SANITIZE_DIR) -j $(JOBS) $(QUIET)
	@cd $(SANITIZE_DIR) && $(SANITIZE_ENV) QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR)
