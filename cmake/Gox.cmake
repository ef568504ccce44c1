# Build helpers shared by every folder.
#
# Libraries: one per folder, every *.cpp of the folder except *_test.cpp and *_main.cpp. The
# platform layer (platform/) and the client libraries (clientlibs/) are shared libraries, so a
# process holds one platform runtime (one window table, registry store, handle table, log) and
# one copy of each client library, whoever calls them; code private to one deliverable
# (miratholm/, tsholm/, caholm/, sim/) is static.
#
# Layers: a target sees only the headers of its own folder and of the folders of the libraries it
# declares in DEPS (and theirs, transitively). Includes are written from the repository root
# ("platform/mfc/afx.h"); each target's include folder in the build tree (inc/<target>) holds
# only the folders it may see, as links to the sources. The graph is written to layers.txt in the
# build folder, where scripts/check-layers reads it.

set_property(GLOBAL PROPERTY GOX_TARGETS "")

# A shared library links complete, except in the fuzz kind and under clang's sanitizers: there
# the sanitizers' (and the fuzzer's) runtime that every library calls is linked into the program
# alone. The gcc kinds still check every library for what it leaves undefined.
set(GOX_NO_UNDEFINED "LINKER:--no-undefined")
if(GOX_FUZZ OR ((GOX_SANITIZE OR GOX_TSAN) AND CMAKE_CXX_COMPILER_ID MATCHES "Clang"))
  set(GOX_NO_UNDEFINED "")
endif()

# One precompiled header per kind of target instead of one per target: each compiled header
# costs some 70 MB of build folder, and every target compiles the same standard headers. A
# compiled header serves only code built with the same code-generation options, and the kinds
# differ in them: static libraries (position-independent), shared libraries (also without
# semantic interposition) and programs (position-independent executables).
if(GOX_PCH)
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/pch_host/lib.cpp CONTENT "")
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/pch_host/exe.cpp CONTENT "int main() { return 0; }\n")
  add_library(gox_pch_static STATIC ${CMAKE_BINARY_DIR}/pch_host/lib.cpp)
  # An object library: a shared one would define its own export macro, which the compiled
  # header would then demand of every library using it.
  add_library(gox_pch_shared OBJECT ${CMAKE_BINARY_DIR}/pch_host/lib.cpp)
  target_compile_options(gox_pch_shared PRIVATE -fno-semantic-interposition)
  add_executable(gox_pch_exe ${CMAKE_BINARY_DIR}/pch_host/exe.cpp)
  foreach(_host gox_pch_static gox_pch_shared gox_pch_exe)
    target_include_directories(${_host} PRIVATE ${CMAKE_SOURCE_DIR})
    target_precompile_headers(${_host} PRIVATE ${CMAKE_SOURCE_DIR}/platform/pch.h)
  endforeach()
endif()

# A target compiles with the precompiled header of its kind.
function(_gox_pch NAME)
  get_target_property(_type ${NAME} TYPE)
  if(_type STREQUAL "EXECUTABLE")
    target_precompile_headers(${NAME} REUSE_FROM gox_pch_exe)
  elseif(_type STREQUAL "SHARED_LIBRARY")
    target_precompile_headers(${NAME} REUSE_FROM gox_pch_shared)
  else()
    target_precompile_headers(${NAME} REUSE_FROM gox_pch_static)
  endif()
endfunction()

# Records the folder and declared dependencies of a target, and gives it its include folder.
function(_gox_register NAME KIND FOLDER)
  set_property(GLOBAL APPEND PROPERTY GOX_TARGETS ${NAME})
  set_property(GLOBAL PROPERTY GOX_KIND_${NAME} ${KIND})
  set_property(GLOBAL PROPERTY GOX_FOLDER_${NAME} ${FOLDER})
  set_property(GLOBAL PROPERTY GOX_DEPS_${NAME} ${ARGN})
  get_target_property(_type ${NAME} TYPE)
  if(_type STREQUAL "INTERFACE_LIBRARY")
    return()
  endif()
  target_include_directories(${NAME} PRIVATE ${CMAKE_BINARY_DIR}/inc/${NAME})
endfunction()

function(_gox_folder OUT)
  file(RELATIVE_PATH _rel ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set(${OUT} ${_rel} PARENT_SCOPE)
endfunction()

# gox_library(NAME [SHARED] [DEPS lib...] [TEST_DEPS lib...] [PCH header...] [DOORS header...])
#   DOORS: single headers of another layer the folder may include (a peer's interface), without
#   linking that layer.
#   A folder with no sources gives an INTERFACE library, so callers can link it already.
#   Tests: every *_test.cpp of the folder goes into one executable NAME_test, run by ctest.
function(gox_library NAME)
  cmake_parse_arguments(G "SHARED" "" "DEPS;PCH;TEST_DEPS;DOORS" ${ARGN})
  _gox_folder(_folder)
  set_property(GLOBAL PROPERTY GOX_DOORS_${NAME} ${G_DOORS})
  file(GLOB _all CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  set(_src)
  set(_tests)
  foreach(f IN LISTS _all)
    if(f MATCHES "_test\\.cpp$")
      list(APPEND _tests ${f})
    elseif(NOT f MATCHES "_main\\.cpp$")
      list(APPEND _src ${f})
    endif()
  endforeach()
  set(_type STATIC)
  # SHARED: one copy per process for the modules that link it as well (what it holds is shared).
  if(G_SHARED OR _folder MATCHES "^(platform|clientlibs)/")
    set(_type SHARED)
  endif()
  if(_src)
    add_library(${NAME} ${_type} ${_src})
    target_link_libraries(${NAME} PUBLIC ${G_DEPS} Threads::Threads)
    if(_type STREQUAL "SHARED")
      # Every dependency is declared: a shared library links complete. Calls inside the library
      # bind directly, as they did when it was static.
      target_link_options(${NAME} PRIVATE ${GOX_NO_UNDEFINED})
      target_compile_options(${NAME} PRIVATE -fno-semantic-interposition)
    endif()
    if(GOX_PCH AND G_PCH)
      _gox_pch(${NAME})
    endif()
  else()
    add_library(${NAME} INTERFACE)
    target_link_libraries(${NAME} INTERFACE ${G_DEPS})
  endif()
  _gox_register(${NAME} lib ${_folder} ${G_DEPS})
  if(GOX_TESTS AND _tests)
    add_executable(${NAME}_test ${_tests})
    target_link_libraries(${NAME}_test PRIVATE ${NAME} ${G_TEST_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
    if(GOX_PCH AND G_PCH)
      _gox_pch(${NAME}_test)
    endif()
    _gox_register(${NAME}_test test ${_folder} ${NAME} ${G_TEST_DEPS})
    gox_add_test(${NAME} ${NAME}_test --gtest_brief=1)
  endif()
endfunction()

# gox_headers(NAME [DEPS lib...]): the headers of the folder, as an interface its sub-folders
# build on (a deliverable's own API headers).
function(gox_headers NAME)
  cmake_parse_arguments(G "" "" "DEPS" ${ARGN})
  _gox_folder(_folder)
  add_library(${NAME} INTERFACE)
  target_link_libraries(${NAME} INTERFACE ${G_DEPS})
  _gox_register(${NAME} lib ${_folder} ${G_DEPS})
endfunction()

# gox_add_test(NAME PROGRAM args...): a ctest run of PROGRAM in the source folder. Every test
# runs through scripts/test-env, which gives it its own data root, registry, runtime and data
# folders, so that plain ctest never reads or writes the user's own files.
# The program itself starts in the same folder, through the same script, when run by hand
# (cmake/test_where.cpp.in).
function(gox_add_test NAME PROGRAM)
  add_test(NAME ${NAME} COMMAND ${CMAKE_SOURCE_DIR}/scripts/test-env $<TARGET_FILE:${PROGRAM}> ${ARGN}
           WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
  set(_where ${CMAKE_CURRENT_BINARY_DIR}/${PROGRAM}_where.cpp)
  configure_file(${CMAKE_SOURCE_DIR}/cmake/test_where.cpp.in ${_where} @ONLY)
  get_target_property(_sources ${PROGRAM} SOURCES)
  if(NOT _where IN_LIST _sources)
    target_sources(${PROGRAM} PRIVATE ${_where})
  endif()
  set_tests_properties(${NAME} PROPERTIES TIMEOUT 600
    ENVIRONMENT "GOX_SOURCE_DIR=${CMAKE_SOURCE_DIR};GOX_BINARY_DIR=${CMAKE_BINARY_DIR}")
endfunction()

# gox_test(NAME SOURCES file... DEPS lib...): an end-to-end test program of tests/, run by ctest.
function(gox_test NAME)
  cmake_parse_arguments(G "" "" "SOURCES;DEPS" ${ARGN})
  _gox_folder(_folder)
  add_executable(${NAME}_test ${G_SOURCES})
  target_link_libraries(${NAME}_test PRIVATE ${G_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  _gox_register(${NAME}_test test ${_folder} ${G_DEPS})
  gox_add_test(${NAME} ${NAME}_test --gtest_brief=1)
endfunction()

# gox_program(NAME SOURCES file... DEPS lib...)
function(gox_program NAME)
  cmake_parse_arguments(G "" "" "SOURCES;DEPS" ${ARGN})
  _gox_folder(_folder)
  add_executable(${NAME} ${G_SOURCES})
  target_link_libraries(${NAME} PRIVATE ${G_DEPS})
  _gox_register(${NAME} program ${_folder} ${G_DEPS})
endfunction()

# gox_shared_module(NAME SOURCES file... DEPS lib... EXPORTS symbol...): a deliverable shared
# library (libtsholm.so, libcaholm.so) that defines only its EXPORTS; its own static code stays
# inside, and what it calls of the platform and client libraries resolves to theirs.
function(gox_shared_module NAME)
  cmake_parse_arguments(G "" "" "SOURCES;DEPS;EXPORTS" ${ARGN})
  _gox_folder(_folder)
  add_library(${NAME} SHARED ${G_SOURCES})
  target_link_libraries(${NAME} PRIVATE ${G_DEPS})
  list(JOIN G_EXPORTS "; " _exports)
  set(_map ${CMAKE_CURRENT_BINARY_DIR}/${NAME}.map)
  file(WRITE ${_map} "{ global: ${_exports}; local: *; };\n")
  target_link_options(${NAME} PRIVATE ${GOX_NO_UNDEFINED} "LINKER:--version-script=${_map}")
  set_property(TARGET ${NAME} APPEND PROPERTY LINK_DEPENDS ${_map})
  set_target_properties(${NAME} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  _gox_register(${NAME} program ${_folder} ${G_DEPS})
endfunction()

# Gives every registered target the folders it may see, and writes the graph.
function(gox_finish)
  get_property(_targets GLOBAL PROPERTY GOX_TARGETS)
  set(_graph "# kind folder target: folders its sources may include from (written by the build)\n")
  set(_hdr ${CMAKE_BINARY_DIR}/inc/.folders)
  file(REMOVE_RECURSE ${CMAKE_BINARY_DIR}/inc)
  set(_linked)
  foreach(t IN LISTS _targets)
    # The transitive closure of the declared dependencies, over registered targets only.
    set(_seen ${t})
    set(_todo ${t})
    while(_todo)
      list(POP_FRONT _todo _cur)
      get_property(_deps GLOBAL PROPERTY GOX_DEPS_${_cur})
      foreach(d IN LISTS _deps)
        get_property(_df GLOBAL PROPERTY GOX_FOLDER_${d})
        if(_df AND NOT d IN_LIST _seen)
          list(APPEND _seen ${d})
          list(APPEND _todo ${d})
        endif()
      endforeach()
    endwhile()
    set(_folders)
    set(_doors)
    foreach(s IN LISTS _seen)
      get_property(_f GLOBAL PROPERTY GOX_FOLDER_${s})
      list(APPEND _folders ${_f})
      get_property(_d GLOBAL PROPERTY GOX_DOORS_${s})
      list(APPEND _doors ${_d})
    endforeach()
    list(REMOVE_DUPLICATES _doors)
    list(REMOVE_DUPLICATES _folders)
    list(SORT _folders)
    get_property(_kind GLOBAL PROPERTY GOX_KIND_${t})
    get_property(_own GLOBAL PROPERTY GOX_FOLDER_${t})
    list(JOIN _folders " " _fl)
    if(_doors)
      list(JOIN _doors " " _dl)
      string(APPEND _fl " ${_dl}")
    endif()
    string(APPEND _graph "${_kind} ${_own} ${t}: ${_fl}\n")
    get_target_property(_type ${t} TYPE)
    if(_type STREQUAL "INTERFACE_LIBRARY")
      continue()
    endif()
    # Each folder's headers are linked once into inc/.folders/<folder>; a target's include
    # folder links those folders in, so a folder's sub-folders stay out of sight.
    foreach(f IN LISTS _folders)
      if(NOT f IN_LIST _linked)
        list(APPEND _linked ${f})
        file(MAKE_DIRECTORY ${_hdr}/${f})
        file(GLOB _headers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${f}/*.h)
        foreach(h IN LISTS _headers)
          get_filename_component(_n ${h} NAME)
          file(CREATE_LINK ${h} ${_hdr}/${f}/${_n} SYMBOLIC)
        endforeach()
      endif()
      get_filename_component(_parent ${CMAKE_BINARY_DIR}/inc/${t}/${f} DIRECTORY)
      file(MAKE_DIRECTORY ${_parent})
      set(_nested FALSE)
      foreach(g IN LISTS _folders)
        string(FIND "${g}" "${f}/" _at)
        if(_at EQUAL 0)
          set(_nested TRUE)
        endif()
      endforeach()
      if(_nested)
        # A folder whose sub-folder is also in sight: a real folder holding the header links.
        file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/inc/${t}/${f})
        file(GLOB _headers ${_hdr}/${f}/*.h)
        foreach(h IN LISTS _headers)
          get_filename_component(_n ${h} NAME)
          file(CREATE_LINK ${h} ${CMAKE_BINARY_DIR}/inc/${t}/${f}/${_n} SYMBOLIC)
        endforeach()
      else()
        file(CREATE_LINK ${_hdr}/${f} ${CMAKE_BINARY_DIR}/inc/${t}/${f} SYMBOLIC)
      endif()
    endforeach()
    foreach(d IN LISTS _doors)
      get_filename_component(_parent ${CMAKE_BINARY_DIR}/inc/${t}/${d} DIRECTORY)
      file(MAKE_DIRECTORY ${_parent})
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${d} ${CMAKE_BINARY_DIR}/inc/${t}/${d} SYMBOLIC)
    endforeach()
  endforeach()
  file(WRITE ${CMAKE_BINARY_DIR}/layers.txt "${_graph}")
endfunction()
