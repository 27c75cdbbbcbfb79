# Third-party code, all installed or fetched by scripts/setup.sh; none of it lives in
# the repository.

# --- Dear ImGui core (portable: both builds) -------------------------------------
if(NOT EXISTS "${PENTILAY_IMGUI_DIR}/imgui.cpp")
  message(FATAL_ERROR "Dear ImGui sources not found in ${PENTILAY_IMGUI_DIR}: run scripts/setup.sh "
                      "or set PENTILAY_IMGUI_DIR")
endif()
add_library(imgui STATIC
  ${PENTILAY_IMGUI_DIR}/imgui.cpp
  ${PENTILAY_IMGUI_DIR}/imgui_draw.cpp
  ${PENTILAY_IMGUI_DIR}/imgui_tables.cpp
  ${PENTILAY_IMGUI_DIR}/imgui_widgets.cpp
  ${PENTILAY_IMGUI_DIR}/misc/cpp/imgui_stdlib.cpp) # text fields on std::string
target_include_directories(imgui SYSTEM PUBLIC ${PENTILAY_IMGUI_DIR} ${PENTILAY_IMGUI_DIR}/misc/cpp)
target_compile_options(imgui PRIVATE -w) # not our code
# Every build reports each widget to the item hooks (src/app/item_hooks.cpp); they do
# nothing until a test installs a recorder.
target_compile_definitions(imgui PUBLIC IMGUI_ENABLE_TEST_ENGINE)
# ImVec2 arithmetic for the program's drawing code.
target_compile_definitions(imgui PUBLIC IMGUI_DEFINE_MATH_OPERATORS)

if(PENTILAY_WINDOWS)
  add_library(imgui_win32_dx11 STATIC
    ${PENTILAY_IMGUI_DIR}/backends/imgui_impl_win32.cpp
    ${PENTILAY_IMGUI_DIR}/backends/imgui_impl_dx11.cpp)
  target_include_directories(imgui_win32_dx11 SYSTEM PUBLIC ${PENTILAY_IMGUI_DIR}/backends)
  target_link_libraries(imgui_win32_dx11 PUBLIC imgui d3d11 dxgi d3dcompiler dwmapi)
endif()

# --- Header-only libraries ----------------------------------------------------------
# MinGW must not see /usr/include (glibc's headers): setup links just these folders.
add_library(header_libs INTERFACE)
if(PENTILAY_WINDOWS)
  target_include_directories(header_libs SYSTEM INTERFACE ${PENTILAY_DEPS_DIR}/headers)
endif()

# --- GoogleTest ---------------------------------------------------------------------
if(PENTILAY_TESTS)
  if(PENTILAY_WINDOWS)
    # Debian's googletest package ships the sources; build them with MinGW.
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
    add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  else()
    find_package(GTest REQUIRED)
  endif()
endif()

if(PENTILAY_BENCHMARKS AND NOT PENTILAY_WINDOWS)
  find_package(benchmark REQUIRED)
endif()
