# Compiler options shared by every target of the project's own code.
add_library(veldana_options INTERFACE)
target_compile_options(veldana_options INTERFACE -Wall -Wextra)
# resources/ holds ResourceIds.h, the resource numbers shared with the .rc files.
target_include_directories(veldana_options INTERFACE
    "${CMAKE_SOURCE_DIR}/src" "${CMAKE_SOURCE_DIR}/resources")
if(VELDANA_WINDOWS)
    target_compile_definitions(veldana_options INTERFACE
        WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0600 WINVER=0x0600 VELDANA_WINDOWS=1)
    target_compile_options(veldana_options INTERFACE -msse2 -mfpmath=sse)
    target_link_options(veldana_options INTERFACE -static -static-libgcc -static-libstdc++)
else()
    option(VELDANA_SANITIZE "Build the native code with AddressSanitizer and UBSan" ON)
    if(VELDANA_SANITIZE)
        target_compile_options(veldana_options INTERFACE
            -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
        target_link_options(veldana_options INTERFACE -fsanitize=address,undefined)
    endif()
endif()
