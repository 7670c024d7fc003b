# What every CTest entry is given, whoever runs it: the test script and a developer's plain `ctest`
# in the build folder run the same entries the same way.
#
# - The sanitizer pass's entries (named <name>_sanitized) carry the sanitizers' settings and run
#   their cases in a random order: a test that passes only after another has run fails there, and
#   the seed at the top of its output ("Randomizing tests' orders with a seed of <seed>") repeats
#   the order (--gtest_shuffle --gtest_random_seed=<seed>). The suppression files name only the
#   system libraries whose own doings the sanitizers would report, each with why.
# - Each entry says what it keeps busy (its RESOURCE_GROUPS): an entry beside a window manager or
#   on Wayland spends most of its time waiting for the window manager to settle after each move (a
#   tenth of its time on a processor) and takes a place among the waiting ones ("waiting"); every
#   other entry takes a place among the computing ones ("computing"), and a display program a core
#   as well ("cores"): the web engine's processes compute beside it, and starved of a processor
#   they stalled pages (runs with four of them on two cores took four times as long and retried
#   stalled cases). CTest heeds it only when given a file of the resources, as scripts/test.sh
#   gives it (waiting places and cores as many as there are cores, computing places one more):
#   the waiting entries then run beside the ones that compute, and one entry that computes more
#   than there are cores takes up what the display programs leave while they wait for their pages.
#   A plain `ctest -j<N>` runs N entries at once, whatever they are.
# - In a build with the sanitizer pass and the test seams (PELLIDOR_PLANTED_FAULTS), the plain
#   pass's entries play a build without the seams, as a release's tests run (PELLIDOR_TEST_SEAMS=off,
#   which the tests' main reads: src/platform/PlantedFaults.h), while the sanitizer pass has every
#   seam: a case that needs a seam and neither skips nor runs another way without it fails in the
#   suite, not first in a release's build.

# intercept_tls_get_addr=0: the sanitizers' runtime of GCC 12 records the blocks of thread-local
# storage that glibc hands out late; for some orders of the cases (test_questions with the seed
# 2054) it records one at a nonsense address, and LeakSanitizer's checker crashes reading it as the
# program ends ("Tracer caught signal 11", every time in that order). Nothing the program or the
# tests keep is reached only from such a block: with the option the sanitized entries report no
# leak either.
set(PELLIDOR_SANITIZED_TEST_ENVIRONMENT
    "ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1:intercept_tls_get_addr=0:suppressions=${PROJECT_SOURCE_DIR}/scripts/asan-suppressions.txt"
    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
    "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/scripts/lsan-suppressions.txt:print_suppressions=0"
    "GTEST_SHUFFLE=1")

# pellidor_finish_test_entries() : gives every entry of the current folder what it runs with.
# Each folder that adds entries defers a call to it to its end (cmake_language(DEFER CALL ...)),
# so that entries added anywhere in the folder are given it.
function(pellidor_finish_test_entries)
    get_property(entries DIRECTORY PROPERTY TESTS)
    foreach(entry IN LISTS entries)
        get_test_property(${entry} LABELS labels)
        if("window-manager" IN_LIST labels OR "wayland" IN_LIST labels)
            set_property(TEST ${entry} PROPERTY RESOURCE_GROUPS "waiting:1")
        elseif("display" IN_LIST labels)
            set_property(TEST ${entry} PROPERTY RESOURCE_GROUPS "computing:1,cores:1")
        else()
            set_property(TEST ${entry} PROPERTY RESOURCE_GROUPS "computing:1")
        endif()
        if(entry MATCHES "_sanitized$")
            # Before the ENVIRONMENT_MODIFICATION an entry may have of its own, which CTest applies
            # after ENVIRONMENT.
            set_property(TEST ${entry} APPEND PROPERTY ENVIRONMENT ${PELLIDOR_SANITIZED_TEST_ENVIRONMENT})
        elseif(PELLIDOR_SANITIZE AND PELLIDOR_PLANTED_FAULTS)
            set_property(TEST ${entry} APPEND PROPERTY ENVIRONMENT "PELLIDOR_TEST_SEAMS=off")
        endif()
    endforeach()
endfunction()
