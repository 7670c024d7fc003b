# The font sets the tests read: whatever fonts the machine and its user have, a test sees only the
# folders of the set it runs with, through the tests' own font configuration
# (tests/support/fonts.conf, made here into build/tests/font-sets/<set>.conf; TestMain.cpp has
# fontconfig read it, the set named by PELLIDOR_TEST_FONT_SET, "setup" unless given).
#
# - setup: the fonts scripts/setup-debian.sh installs. Every test runs with it: the cases that
#   check what the installed fonts hold, or which family Qt takes, were written for it.
# - setup-freefont-unifont: the same and GNU FreeFont (FreeSans, FreeSerif, FreeMono: Bengali and
#   Tamil in their regular faces, not in their bold ones) and Unifont (private-use and control
#   characters), which the set-up installs for it.
# - setup-noto: the same and the rest of Debian's Noto set (about 2,500 fonts in all), unpacked by
#   scripts/make-noto-font-set.sh into PELLIDOR_NOTO_FONT_SET, as scripts/test.sh does; without
#   it, that set's entries are skipped.
# The cases of the program's own font logic, which hold whatever the fonts (their suites are named
# *InAnyFontSet), run with each set (pellidor_add_font_set_entries).

set(PELLIDOR_NOTO_FONT_SET "${PROJECT_BINARY_DIR}/noto-font-set" CACHE PATH
    "Where scripts/make-noto-font-set.sh unpacked the Noto font set that the font logic's tests also run with")

set(PELLIDOR_FONT_SETS_DIR "${PROJECT_BINARY_DIR}/tests/font-sets")
set(PELLIDOR_FONT_SET_NAMES setup setup-freefont-unifont setup-noto)
set(setup_folders
    /usr/share/fonts/truetype/dejavu # fonts-dejavu-core, fonts-dejavu-extra
    /usr/share/fonts/truetype/liberation2 # fonts-liberation2
    /usr/share/fonts/truetype/noto # fonts-noto-core
    /usr/share/fonts/truetype/droid) # fonts-droid-fallback
set(setup-freefont-unifont_folders ${setup_folders}
    /usr/share/fonts/truetype/freefont # fonts-freefont-ttf
    /usr/share/fonts/opentype/unifont /usr/share/fonts/truetype/unifont) # fonts-unifont
set(setup-noto_folders ${setup_folders} "${PELLIDOR_NOTO_FONT_SET}/fonts/usr/share/fonts")
# The Noto set keeps its fonts' cache in a folder of its own (scripts/make-noto-font-set.sh).
set(setup-noto_cache "${PELLIDOR_NOTO_FONT_SET}/cache")

# The machine's rules, but the user's and the local ones; listed again when a build finds the
# folder changed.
file(GLOB system_rules CONFIGURE_DEPENDS /etc/fonts/conf.d/*.conf)
list(FILTER system_rules EXCLUDE REGEX "/(50-user|51-local)\\.conf$")
set(PELLIDOR_FONT_SET_SYSTEM_RULES)
foreach(rule IN LISTS system_rules)
    string(APPEND PELLIDOR_FONT_SET_SYSTEM_RULES "  <include ignore_missing=\"yes\">${rule}</include>\n")
endforeach()
string(REGEX REPLACE "\n$" "" PELLIDOR_FONT_SET_SYSTEM_RULES "${PELLIDOR_FONT_SET_SYSTEM_RULES}")

foreach(set IN LISTS PELLIDOR_FONT_SET_NAMES)
    set(PELLIDOR_FONT_SET_FOLDERS)
    set(PELLIDOR_FONT_SET_GLOBS)
    foreach(folder IN LISTS ${set}_folders)
        string(APPEND PELLIDOR_FONT_SET_FOLDERS "  <dir>${folder}</dir>\n")
        string(APPEND PELLIDOR_FONT_SET_GLOBS "      <glob>${folder}/*</glob>\n")
    endforeach()
    # A set's own cache folder comes first: fontconfig writes the caches it makes to the first.
    set(PELLIDOR_FONT_SET_CACHE_FOLDERS)
    if(${set}_cache)
        set(PELLIDOR_FONT_SET_CACHE_FOLDERS "  <cachedir>${${set}_cache}</cachedir>\n")
    endif()
    foreach(lines PELLIDOR_FONT_SET_FOLDERS PELLIDOR_FONT_SET_GLOBS PELLIDOR_FONT_SET_CACHE_FOLDERS)
        string(REGEX REPLACE "\n$" "" ${lines} "${${lines}}")
    endforeach()
    configure_file(${PROJECT_SOURCE_DIR}/tests/support/fonts.conf ${PELLIDOR_FONT_SETS_DIR}/${set}.conf @ONLY)
endforeach()

# pellidor_add_font_set_entries(<program>) : CTest entries that run the program's cases of the
# program's own font logic (suites named *InAnyFontSet) with every font set but the setup's, with
# which the program's own entry runs them: <program>.fonts-<set>, label "fonts". A set whose folders
# are not there skips its entries (TestMain.cpp says which folder is missing).
function(pellidor_add_font_set_entries program)
    if(NOT TARGET ${program})
        return()
    endif()
    foreach(set IN LISTS PELLIDOR_FONT_SET_NAMES)
        if(set STREQUAL "setup")
            continue()
        endif()
        add_test(NAME ${program}.fonts-${set} COMMAND $<TARGET_FILE:${program}> --gtest_filter=*InAnyFontSet.*)
        set_tests_properties(${program}.fonts-${set} PROPERTIES LABELS fonts TIMEOUT 600 SKIP_RETURN_CODE 77
            ENVIRONMENT "QT_QPA_PLATFORM=offscreen;PELLIDOR_TEST_FONT_SET=${set}")
    endforeach()
endfunction()
