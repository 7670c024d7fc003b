# Sources are gathered per folder so that adding a file never means editing a list.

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

# pellidor_add_test_program(<name> [ON_DISPLAY] DIRS <dir>... LIBS <lib>...)
# One GoogleTest program per test folder, one CTest entry per program (starting a process per case
# costs far more than most cases do; PELLIDOR_TEST_PER_CASE lists every case instead, for IDEs).
# Windows run on Qt's offscreen platform; with ON_DISPLAY the program runs through
# scripts/run-on-display.sh on a virtual X display of its own, for the tests that need the window
# system or a web view. Those entries carry the label "display"; each has its own display, so they
# run side by side.
# In a sanitizer build the programs that show web pages (listed in PELLIDOR_WEB_VIEW_PROGRAMS, and
# the gallery) run without two of AddressSanitizer's checks, for what the web engine does inside
# its own library: it frees some of its objects through a pointer to a base of another size
# (new-delete-type-mismatch), and it leaves its process-wide objects to the end of the process,
# with parts made by libraries without frame pointers (libudev), whose leak reports name no
# library a suppression could match. Every other program keeps both checks; the windows' own code
# runs with them in the offscreen programs.
set(PELLIDOR_WEB_VIEW_TEST_PROPERTIES)
if(PELLIDOR_SANITIZE)
    set(PELLIDOR_WEB_VIEW_TEST_PROPERTIES
        ENVIRONMENT_MODIFICATION "ASAN_OPTIONS=string_append::new_delete_type_mismatch=0:detect_leaks=0")
endif()

function(pellidor_add_test_program name)
    cmake_parse_arguments(ARG "ON_DISPLAY" "" "DIRS;LIBS" ${ARGN})
    pellidor_glob_sources(sources ${ARG_DIRS})
    list(FILTER sources INCLUDE REGEX "\\.(cpp|h)$")
    if(NOT sources)
        return()
    endif()
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} pellidor_test_main GTest::gtest GTest::gmock)
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
    # Tests find their checked-in data from the source tree, and save what is to be looked at
    # (screenshots) into the build tree.
    target_compile_definitions(${name} PRIVATE PELLIDOR_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
        PELLIDOR_BINARY_DIR="${PROJECT_BINARY_DIR}")
    set(display_runner ${PROJECT_SOURCE_DIR}/scripts/run-on-display.sh)
    if(ARG_ON_DISPLAY)
        set(properties LABELS display)
    else()
        set(properties ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
    endif()
    if(name IN_LIST PELLIDOR_WEB_VIEW_PROGRAMS)
        list(APPEND properties ${PELLIDOR_WEB_VIEW_TEST_PROPERTIES})
    endif()
    if(PELLIDOR_TEST_PER_CASE)
        if(ARG_ON_DISPLAY)
            set_property(TARGET ${name} PROPERTY CROSSCOMPILING_EMULATOR ${display_runner})
        endif()
        gtest_discover_tests(${name}
            DISCOVERY_MODE PRE_TEST
            DISCOVERY_TIMEOUT 120
            PROPERTIES ${properties} TIMEOUT 300)
    else()
        if(ARG_ON_DISPLAY)
            add_test(NAME ${name} COMMAND ${display_runner} $<TARGET_FILE:${name}>)
        else()
            add_test(NAME ${name} COMMAND ${name})
        endif()
        set_tests_properties(${name} PROPERTIES ${properties} TIMEOUT 600)
    endif()
endfunction()
