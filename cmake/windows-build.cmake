# The Windows build's libraries from the build machine: the header-only
# ones come from the host's include folder, staged alone so that nothing else
# of the host's headers reaches the cross compiler.
set(KORVANE_HOST_INCLUDE /usr/include CACHE PATH "Host folder with nlohmann/ and CLI/ headers")
set(staged ${CMAKE_BINARY_DIR}/host-headers)
foreach(folder nlohmann CLI)
  if(NOT EXISTS ${KORVANE_HOST_INCLUDE}/${folder})
    message(FATAL_ERROR "${KORVANE_HOST_INCLUDE}/${folder} not found (nlohmann-json3-dev, libcli11-dev)")
  endif()
  file(MAKE_DIRECTORY ${staged})
  file(CREATE_LINK ${KORVANE_HOST_INCLUDE}/${folder} ${staged}/${folder} SYMBOLIC)
endforeach()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${staged})
add_library(CLI11::CLI11 INTERFACE IMPORTED)
target_include_directories(CLI11::CLI11 SYSTEM INTERFACE ${staged})

# Wide-character Windows calls, and no min/max macros in our way.
# gmtime_r and localtime_r as on POSIX.
add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0A00
                        _POSIX_THREAD_SAFE_FUNCTIONS)

