#!/usr/bin/env bash
# Installs what is missing, builds every program but the benchmarks and runs every test
# (formatting and function length checks included), then does the same under AddressSanitizer
# (and UndefinedBehaviorSanitizer on what the tests test), and runs the catalogue's tests that
# start threads under ThreadSanitizer. VRN_JOBS sets how many compilers run at once (default:
# one per core).
set -euo pipefail
SECONDS=0
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${VRN_JOBS:-$(nproc)}
# Two tests a compiler slot: a test spends part of its time starting, or waiting for the child
# programs it runs, and every test holds on a core shared with busy processes.
test_jobs=$((2 * jobs))
"$root/scripts/setup.sh"
source "$root/scripts/lib/build_tree.sh"

vrn_configure_build_tree "$root"
# The benchmarks are not built: they run no test, and building them takes a twentieth of the run.
cmake --build "$root/build" -j "$jobs" --target vrn_programs
ctest --test-dir "$root/build" -j "$test_jobs" --output-on-failure
echo "Release build and tests passed in ${SECONDS}s."

vrn_configure_asan_tree "$root"
cmake --build "$root/build-asan" -j "$jobs" --target vrn_tests
ASAN_OPTIONS=detect_leaks=1 ctest --test-dir "$root/build-asan" -j "$test_jobs" --output-on-failure

# A race fails its program (ThreadSanitizer's exit status). The searches move hundreds of
# megabytes: the database engine, built without ThreadSanitizer, has its copies of memory go
# unchecked as its other accesses do, and the shadow of large blocks stays in place, on huge
# pages, instead of being returned and faulted in again (together a quarter of the time).
vrn_configure_tsan_tree "$root"
cmake --build "$root/build-tsan" -j "$jobs" --target vrn_thread_tests
tsan_options="ignore_noninstrumented_modules=1"
tsan_options+=" clear_shadow_mmap_threshold=4294967296 no_huge_pages_for_shadow=0"
TSAN_OPTIONS="$tsan_options" ctest --test-dir "$root/build-tsan" -j "$test_jobs" --output-on-failure
echo "All tests passed in ${SECONDS}s."
