# Helpers shared by the folders of the suite.

# campo_add_program(<name> SOURCES <files...> [LIBRARIES <libs...>] [NO_PROGRAM_FILE])
# A program of the suite: built into build/bin, installed, and (unless NO_PROGRAM_FILE) given
# a program file CAMPO/DATOS/ETAPA/<NAME>.EXE on the ready drive C that leads to it.
function(campo_add_program name)
    cmake_parse_arguments(ARG "NO_PROGRAM_FILE" "" "SOURCES;LIBRARIES" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE campo_common ${ARG_LIBRARIES})
    install(TARGETS ${name} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    if(NOT ARG_NO_PROGRAM_FILE)
        string(TOUPPER "${name}" upper)
        set_property(GLOBAL APPEND PROPERTY CAMPO_PROGRAM_FILES "${name}|CAMPO/DATOS/ETAPA/${upper}.EXE")
        set_property(GLOBAL APPEND PROPERTY CAMPO_DRIVE_DEPENDS ${name})
    endif()
endfunction()

# campo_add_drive_file(<target> <file> <path on drive C>)
# A data file made by <target> that goes onto the ready drive C at the given path (host
# spelling, "/" separated), and is installed with the drive's template.
function(campo_add_drive_file target file drive_path)
    set_property(GLOBAL APPEND PROPERTY CAMPO_DRIVE_FILES "${file}|${drive_path}")
    set_property(GLOBAL APPEND PROPERTY CAMPO_DRIVE_DEPENDS ${target})
endfunction()

# campo_add_test(<name> SOURCES <files...> [LIBRARIES <libs...>])
# A GoogleTest executable, registered with CTest.
function(campo_add_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} GTest::gtest GTest::gtest_main)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
        PROPERTIES ENVIRONMENT "CAMPO_BUILD_DIR=${CMAKE_BINARY_DIR};CAMPO_SOURCE_DIR=${CMAKE_SOURCE_DIR}"
        DISCOVERY_TIMEOUT 30)
endfunction()
