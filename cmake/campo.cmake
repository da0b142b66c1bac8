# Helpers shared by the folders of the suite.

# The suite's own program folder: ChainProgram starts only programs that stand in a folder
# holding the marker file campo-program-folder. In the build tree that is build/bin; installed,
# lib/campo below the prefix (the suite's programs and any module a person installs there),
# with links in bin/ to the programs a person starts.
set(CAMPO_INSTALL_PROGRAMDIR "lib/campo" CACHE STRING
    "Folder below the prefix for the suite's programs (ChainProgram starts programs only there)")
set(CAMPO_PROGRAM_FOLDER_MARKER campo-program-folder)

# campo_mark_program_folder(<folder>): writes the marker into a build folder of programs.
function(campo_mark_program_folder folder)
    file(WRITE ${folder}/${CAMPO_PROGRAM_FOLDER_MARKER}
        "The programs of the CampoMAX suite. A program of the suite starts another only from a folder holding this file.\n")
endfunction()
campo_mark_program_folder(${CMAKE_BINARY_DIR}/bin)
install(FILES ${CMAKE_BINARY_DIR}/bin/${CAMPO_PROGRAM_FOLDER_MARKER}
    DESTINATION ${CAMPO_INSTALL_PROGRAMDIR})

# campo_add_program(<name> SOURCES <files...> [LIBRARIES <libs...>] [NO_PROGRAM_FILE])
# A program of the suite: built into build/bin, installed into the program folder with a link
# in bin/, and (unless NO_PROGRAM_FILE) given a program file CAMPO/DATOS/ETAPA/<NAME>.EXE on
# the ready drive C that leads to it.
function(campo_add_program name)
    # The page build links the programs' libraries into one module of its own (web/).
    if(EMSCRIPTEN)
        return()
    endif()
    cmake_parse_arguments(ARG "NO_PROGRAM_FILE" "" "SOURCES;LIBRARIES" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE campo_common ${ARG_LIBRARIES})
    install(TARGETS ${name} RUNTIME DESTINATION ${CAMPO_INSTALL_PROGRAMDIR})
    file(RELATIVE_PATH target_from_bin ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}
        ${CMAKE_INSTALL_PREFIX}/${CAMPO_INSTALL_PROGRAMDIR}/${name})
    install(CODE "
        set(link \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${name}\")
        file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
        file(REMOVE \"\${link}\")
        file(CREATE_LINK \"${target_from_bin}\" \"\${link}\" SYMBOLIC)
        message(STATUS \"Installing: \${link} -> ${target_from_bin}\")")
    add_dependencies(${name} campo_backend_modules)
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

# campo_add_backend_module(<name> ENTRY <file> SOURCES <files...> [LIBRARIES <libs...>])
# A backend loaded at run time. Its code is the static library campo_backend_<name>, which its
# tests link; the module campo-<name>.so is that library and <file>, which exports the entry
# (console/backend_module.h), and nothing else: the libraries it links stay hidden inside. The
# module goes where the programs look for it, in the build tree and once installed.
function(campo_add_backend_module name)
    cmake_parse_arguments(ARG "" "ENTRY" "SOURCES;LIBRARIES" ${ARGN})
    add_library(campo_backend_${name} STATIC ${ARG_SOURCES})
    target_link_libraries(campo_backend_${name} PUBLIC campo_console ${ARG_LIBRARIES})
    set_target_properties(campo_backend_${name} PROPERTIES POSITION_INDEPENDENT_CODE ON)

    add_library(campo-${name} MODULE ${ARG_ENTRY})
    target_link_libraries(campo-${name} PRIVATE campo_backend_${name})
    set_target_properties(campo-${name} PROPERTIES PREFIX ""
        LIBRARY_OUTPUT_DIRECTORY ${CAMPO_BUILD_MODULE_DIR})
    target_link_options(campo-${name} PRIVATE -Wl,--exclude-libs,ALL)
    # The sanitizers' runtimes live in the program, not in the module.
    if(NOT CAMPO_SANITIZE AND NOT CAMPO_SANITIZE_THREADS)
        target_link_options(campo-${name} PRIVATE -Wl,--no-undefined)
    endif()
    install(TARGETS campo-${name} LIBRARY DESTINATION ${CAMPO_MODULE_INSTALL_DIR})
    add_dependencies(campo_backend_modules campo-${name})
endfunction()
