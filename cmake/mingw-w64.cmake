# Cross-compiles for 64-bit Windows with mingw-w64 (posix thread model, so
# std::thread and friends work) and runs the built programs through wine
# (scripts/wine-run).
#
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake ...
#
# SCRIVEL_WINEPREFIX chooses the wine prefix the programs run in; by default a
# folder "wineprefix" in the build directory, so the user's own is untouched.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(scrivel_mingw_triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${scrivel_mingw_triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${scrivel_mingw_triple}-g++-posix)
set(CMAKE_RC_COMPILER ${scrivel_mingw_triple}-windres)
set(CMAKE_AR ${scrivel_mingw_triple}-gcc-ar-posix CACHE FILEPATH "Archiver")
set(CMAKE_RANLIB ${scrivel_mingw_triple}-gcc-ranlib-posix CACHE FILEPATH "Ranlib")

set(CMAKE_FIND_ROOT_PATH /usr/${scrivel_mingw_triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Programs carry their runtime (libgcc, libstdc++, winpthread) so wine needs
# no DLLs from the cross compiler's folders.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

if(NOT SCRIVEL_WINEPREFIX)
  set(SCRIVEL_WINEPREFIX "${CMAKE_BINARY_DIR}/wineprefix")
endif()
set(SCRIVEL_WINEPREFIX "${SCRIVEL_WINEPREFIX}" CACHE PATH "Wine prefix the built programs run in")
# scripts/wine-run knows where wine is, hides the display from it and tries
# again only a start that wine gave up without a word.
get_filename_component(scrivel_wine_run "${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run" ABSOLUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR env WINEPREFIX=${SCRIVEL_WINEPREFIX} ${scrivel_wine_run})
