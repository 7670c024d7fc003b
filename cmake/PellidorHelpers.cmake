# Sources are gathered per folder so that adding a file never means editing a list.

# pellidor_use_moc(<target>) : Qt's meta-object compiler for the target's Qt classes (its
# Q_OBJECT headers and sources); off elsewhere (the top CMakeLists.txt says why).
function(pellidor_use_moc target)
    set_target_properties(${target} PROPERTIES AUTOMOC ON)
endfunction()

# pellidor_glob_sources(<out-var> <dir>...) : every .cpp/.h directly in the given folders.
function(pellidor_glob_sources out)
    set(files)
    foreach(dir IN LISTS ARGN)
        file(GLOB found CONFIGURE_DEPENDS
            "${PROJECT_SOURCE_DIR}/${dir}/*.cpp"
            "${PROJECT_SOURCE_DIR}/${dir}/*.h")
        list(APPEND files ${found})
    endforeach()
    set(${out} ${files} PARENT_SCOPE)
endfunction()

# The sanitizer pass (PELLIDOR_SANITIZE): the program's code (src/) is built a second time under
# AddressSanitizer and UndefinedBehaviorSanitizer, and every test program, the gallery and every
# fuzz replay is linked a second time against that build, under sanitized/ in the build tree with
# the same file names. The tests' own code is compiled once for both: it drives the program and is
# not what the sanitizers check, and compiling it twice would be half of the pass's build time.
# Linked with a sanitized library, an executable carries the sanitizers' runtime, so the program's
# code is checked wherever it runs.

# pellidor_add_code_library(<name> SOURCES <file>... [LIBS <lib>...] [DEFINITIONS <def>...]
#                           [NEEDS <target>...] [PRECOMPILE <header-set>... | PRECOMPILE_LIKE <lib>])
# The program's code as the static library <name>_plain and, with PELLIDOR_SANITIZE, its sanitized
# build <name>_sanitized. Everything links <name>, which stands for the plain build, or for the
# sanitized one in a target whose PELLIDOR_SANITIZED property is on, all the way down the links.
# Both builds compile the moc output generated once, for the plain one. Each build makes its own
# precompiled header of the PRECOMPILE sets, or uses that of the same build of the code library
# PRECOMPILE_LIKE.
function(pellidor_add_code_library name)
    cmake_parse_arguments(ARG "" "PRECOMPILE_LIKE" "SOURCES;LIBS;DEFINITIONS;NEEDS;PRECOMPILE" ${ARGN})
    set(variants plain)
    if(PELLIDOR_SANITIZE)
        list(APPEND variants sanitized)
    endif()
    foreach(variant IN LISTS variants)
        set(library ${name}_${variant})
        if(variant STREQUAL "plain")
            add_library(${library} STATIC ${ARG_SOURCES})
            pellidor_use_moc(${library})
        else()
            set(moc_dir ${CMAKE_CURRENT_BINARY_DIR}/${name}_plain_autogen)
            set(mocs ${moc_dir}/mocs_compilation.cpp)
            set_source_files_properties(${mocs} PROPERTIES GENERATED ON SKIP_UNITY_BUILD_INCLUSION ON)
            add_library(${library} STATIC ${ARG_SOURCES} ${mocs})
            set_target_properties(${library} PROPERTIES PELLIDOR_SANITIZED ON)
            target_include_directories(${library} PRIVATE ${moc_dir}/include)
            add_dependencies(${library} ${name}_plain_autogen)
            target_compile_options(${library} PRIVATE ${PELLIDOR_SANITIZE_OPTIONS})
            target_link_options(${library} INTERFACE ${PELLIDOR_SANITIZE_LINK_OPTIONS})
        endif()
        set_target_properties(${library} PROPERTIES OUTPUT_NAME ${library})
        target_include_directories(${library} PUBLIC ${PROJECT_SOURCE_DIR}/src)
        target_link_libraries(${library} PUBLIC ${ARG_LIBS})
        target_compile_definitions(${library} PRIVATE ${ARG_DEFINITIONS})
        if(ARG_NEEDS)
            add_dependencies(${library} ${ARG_NEEDS})
        endif()
        if(ARG_PRECOMPILE)
            pellidor_precompile(${library} ${ARG_PRECOMPILE})
        elseif(ARG_PRECOMPILE_LIKE)
            pellidor_precompile_like(${library} ${ARG_PRECOMPILE_LIKE}_${variant})
        endif()
    endforeach()
    add_library(${name} INTERFACE)
    if(PELLIDOR_SANITIZE)
        target_link_libraries(${name} INTERFACE
            $<IF:$<BOOL:$<TARGET_PROPERTY:PELLIDOR_SANITIZED>>,${name}_sanitized,${name}_plain>)
    else()
        target_link_libraries(${name} INTERFACE ${name}_plain)
    endif()
endfunction()

# pellidor_add_test_executable(<name> <folder> SOURCES <file>... LIBS <lib>...
#                              [PRECOMPILE_LIKE <target>])
# An executable of test code (a test program, the gallery, a fuzz replay) in <folder> of the build
# tree. With PELLIDOR_SANITIZE the same objects are linked again as <name>_sanitized, into
# sanitized/<folder> under the same file name, against the sanitized build of the program's code.
# Its sources use the precompiled header of <target>, which is compiled with the same flags.
function(pellidor_add_test_executable name folder)
    cmake_parse_arguments(ARG "" "PRECOMPILE_LIKE" "SOURCES;LIBS" ${ARGN})
    # Test code declares no Qt classes of its own (the shared support and peers, which do, are
    # libraries of their own): no moc.
    add_library(${name}_objects OBJECT ${ARG_SOURCES})
    target_link_libraries(${name}_objects PUBLIC ${ARG_LIBS})
    if(ARG_PRECOMPILE_LIKE)
        pellidor_precompile_like(${name}_objects ${ARG_PRECOMPILE_LIKE})
    endif()
    add_executable(${name})
    target_link_libraries(${name} PRIVATE ${name}_objects)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/${folder})
    set_property(GLOBAL APPEND PROPERTY PELLIDOR_SUITE_TARGETS ${name})
    if(PELLIDOR_SANITIZE)
        add_executable(${name}_sanitized)
        target_link_libraries(${name}_sanitized PRIVATE ${name}_objects)
        set_target_properties(${name}_sanitized PROPERTIES PELLIDOR_SANITIZED ON OUTPUT_NAME ${name}
            RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/sanitized/${folder})
        set_property(GLOBAL APPEND PROPERTY PELLIDOR_SUITE_TARGETS ${name}_sanitized)
    endif()
endfunction()

# pellidor_add_test_program(<name> [ON_DISPLAY [ON_ACCESSIBILITY_BUS]] DIRS <dir>... LIBS <lib>...
#                           [PRECOMPILE_LIKE <target>])
# One GoogleTest program per test folder, one CTest entry per program (starting a process per case
# costs far more than most cases do; PELLIDOR_TEST_PER_CASE lists every case instead, for IDEs).
# Windows run on Qt's offscreen platform; with ON_DISPLAY the program runs through
# scripts/run-on-display.sh on a virtual X display of its own, for the tests that need the window
# system or a web view. Those entries carry the label "display"; each has its own display, so they
# run side by side. With ON_ACCESSIBILITY_BUS the program also has a desktop accessibility bus of
# its own (scripts/run-on-accessibility-bus.sh), for the tests that read the windows as a screen
# reader does. The display programs run through scripts/run-cases.sh: a web engine that stalls on
# a busy machine never recovers in its process, so a failed case ends the process, and the cases it
# did not reach run in a fresh one (a case that found the engine stalled once more with them).
# Green, that is still one process. The runner keeps to 600 seconds times the deadlines' factor
# (PELLIDOR_TEST_TIME_FACTOR, up to 10); CTest's own limit on these entries only stops a runner
# that hangs.
# Under the sanitizers the programs that show web pages (listed in PELLIDOR_WEB_VIEW_PROGRAMS, and
# the gallery) run without two of AddressSanitizer's checks, for what the web engine does inside
# its own library: it frees some of its objects through a pointer to a base of another size
# (new-delete-type-mismatch), and it leaves its process-wide objects to the end of the process,
# with parts made by libraries without frame pointers (libudev), whose leak reports name no
# library a suppression could match. Every other program keeps both checks; the windows' own code
# runs with them in the offscreen programs. A plain build's programs have no sanitizers to set.
set(PELLIDOR_WEB_VIEW_TEST_PROPERTIES)
if(PELLIDOR_SANITIZE)
    set(PELLIDOR_WEB_VIEW_TEST_PROPERTIES
        ENVIRONMENT_MODIFICATION "ASAN_OPTIONS=string_append::new_delete_type_mismatch=0:detect_leaks=0")
endif()

# pellidor_test_variants(<out> <target>) : the target, and its sanitized twin when there is one.
# A twin's CTest entries are named after it (<name>_sanitized; one entry per case: sanitized.<case>),
# so that the test script runs them as a pass of their own.
function(pellidor_test_variants out target)
    set(targets ${target})
    if(PELLIDOR_SANITIZE AND TARGET ${target}_sanitized)
        list(APPEND targets ${target}_sanitized)
    endif()
    set(${out} ${targets} PARENT_SCOPE)
endfunction()

# pellidor_test_program_settings(<target> LIBS <lib>...) : what every test program's objects are
# compiled with (also the host of the test programs' precompiled header).
function(pellidor_test_program_settings target)
    cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
    target_link_libraries(${target} PUBLIC ${ARG_LIBS} pellidor_test_main GTest::gtest GTest::gmock)
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
    # Tests find their checked-in data from the source tree, and save what is to be looked at
    # (screenshots) into the build tree.
    target_compile_definitions(${target} PRIVATE PELLIDOR_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
        PELLIDOR_BINARY_DIR="${PROJECT_BINARY_DIR}")
endfunction()

# pellidor_add_test_headers(<name> LIBS <lib>... HEADERS <header-set>...)
# Makes the precompiled header that test programs linking <lib>... share: a library of no code of
# its own, compiled as their objects are. GCC takes a precompiled header only where every macro
# it was made with is defined alike, so it cannot be any one program's: each defines more.
function(pellidor_add_test_headers name)
    if(NOT PELLIDOR_PRECOMPILED_HEADERS)
        return()
    endif()
    cmake_parse_arguments(ARG "" "" "LIBS;HEADERS" ${ARGN})
    set(source ${CMAKE_CURRENT_BINARY_DIR}/${name}.cpp)
    file(CONFIGURE OUTPUT ${source} CONTENT "// Only the precompiled header is made here.\n")
    add_library(${name} OBJECT ${source})
    pellidor_test_program_settings(${name} LIBS ${ARG_LIBS})
    pellidor_precompile(${name} ${ARG_HEADERS})
endfunction()

function(pellidor_add_test_program name)
    cmake_parse_arguments(ARG "ON_DISPLAY;ON_ACCESSIBILITY_BUS" "PRECOMPILE_LIKE" "DIRS;LIBS" ${ARGN})
    pellidor_glob_sources(sources ${ARG_DIRS})
    list(FILTER sources INCLUDE REGEX "\\.(cpp|h)$")
    if(NOT sources)
        return()
    endif()
    pellidor_add_test_executable(${name} tests SOURCES ${sources} PRECOMPILE_LIKE ${ARG_PRECOMPILE_LIKE})
    pellidor_test_program_settings(${name}_objects LIBS ${ARG_LIBS})
    set(display_runner ${PROJECT_SOURCE_DIR}/scripts/run-on-display.sh)
    if(ARG_ON_ACCESSIBILITY_BUS)
        list(APPEND display_runner ${PROJECT_SOURCE_DIR}/scripts/run-on-accessibility-bus.sh)
    endif()
    pellidor_test_variants(targets ${name})
    foreach(target IN LISTS targets)
        if(ARG_ON_DISPLAY)
            # The display programs take the longest (web pages, a window system): CTest starts
            # them first, so that no core waits alone for one at the end.
            set(properties LABELS display COST 10)
        else()
            set(properties ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
        endif()
        if(target MATCHES "_sanitized$" AND name IN_LIST PELLIDOR_WEB_VIEW_PROGRAMS)
            list(APPEND properties ${PELLIDOR_WEB_VIEW_TEST_PROPERTIES})
        endif()
        if(PELLIDOR_TEST_PER_CASE)
            if(ARG_ON_DISPLAY)
                set_property(TARGET ${target} PROPERTY CROSSCOMPILING_EMULATOR ${display_runner})
            endif()
            set(prefix)
            if(target MATCHES "_sanitized$")
                set(prefix sanitized.)
            endif()
            gtest_discover_tests(${target}
                TEST_PREFIX "${prefix}"
                DISCOVERY_MODE PRE_TEST
                DISCOVERY_TIMEOUT 120
                PROPERTIES ${properties} TIMEOUT 300)
        else()
            if(ARG_ON_DISPLAY)
                add_test(NAME ${target} COMMAND ${PROJECT_SOURCE_DIR}/scripts/run-cases.sh --name ${target}
                    ${display_runner} $<TARGET_FILE:${target}>)
                set_tests_properties(${target} PROPERTIES ${properties} TIMEOUT 6100)
            elseif(target MATCHES "_sanitized$")
                add_test(NAME ${target} COMMAND ${PROJECT_SOURCE_DIR}/scripts/run-sanitized.sh
                    $<TARGET_FILE:${target}>)
                set_tests_properties(${target} PROPERTIES ${properties} TIMEOUT 600)
            else()
                add_test(NAME ${target} COMMAND ${target})
                set_tests_properties(${target} PROPERTIES ${properties} TIMEOUT 600)
            endif()
        endif()
    endforeach()
endfunction()
