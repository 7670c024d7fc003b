# Installs the bundle's resources into a scratch prefix and checks that every one of them lands
# in <prefix>/Resources, beside the <prefix>/bin folder of the installed program, where the
# program looks for them. Run by CTest with BUILD_DIR, PREFIX and SOURCE_DIR set.
file(REMOVE_RECURSE "${PREFIX}")
execute_process(
    COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}" --component pellidor_resources
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "Installing the resources failed: ${result}")
endif()
file(GLOB sources "${SOURCE_DIR}/*.html" "${SOURCE_DIR}/*.png" "${SOURCE_DIR}/*.pct")
list(LENGTH sources count)
if(count LESS 20)
    message(FATAL_ERROR "Only ${count} resource files in ${SOURCE_DIR}")
endif()
foreach(source IN LISTS sources)
    get_filename_component(name "${source}" NAME)
    if(NOT EXISTS "${PREFIX}/Resources/${name}")
        message(FATAL_ERROR "Not installed: Resources/${name}")
    endif()
endforeach()
file(REMOVE_RECURSE "${PREFIX}")
message(STATUS "All ${count} resources installed under Resources/")
