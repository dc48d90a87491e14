# The browser build's libraries (built by tools/web/build-deps into KELBRIN_WEB_PREFIX) under the target
# names the desktop build finds on the system, and the page's program. Included by CMakeLists.txt under
# emscripten (`make web`).
set(KELBRIN_WEB_PREFIX "${CMAKE_SOURCE_DIR}/build-web/deps/prefix" CACHE PATH "the libraries of the browser build")
set(KELBRIN_WEB_FONTS "" CACHE PATH "a folder of the font files the page bundles under /fonts")
if(NOT EXISTS "${KELBRIN_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "no browser libraries in ${KELBRIN_WEB_PREFIX}: run tools/web/build-deps")
endif()

# Threads everywhere: the winnable search and the font loader run on threads of their own.
add_compile_options(-pthread)
add_link_options(-pthread)
# What emscripten's libraries lack, ahead of every C++ source; <coroutine> over the Coroutines TS header.
include_directories(BEFORE SYSTEM "${CMAKE_SOURCE_DIR}/src/platform/web/compat")
add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:-fcoroutines-ts;-Wno-deprecated-experimental-coroutine>")
# Warnings of clang that g++ (the desktop's compiler, which -Werror is kept for) does not give.
add_compile_options(-Wno-overloaded-virtual -Wno-string-concatenation)
add_compile_options("SHELL:$<$<COMPILE_LANGUAGE:CXX>:-include ${CMAKE_SOURCE_DIR}/src/platform/web/compat.h>")

function(kelbrin_web_lib target)
  cmake_parse_arguments(L "" "" "INCLUDES;LIBS;FLAGS" ${ARGN})
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set(incs "${KELBRIN_WEB_PREFIX}/include")
  foreach(i ${L_INCLUDES})
    list(APPEND incs "${KELBRIN_WEB_PREFIX}/include${i}")
  endforeach()
  set(libs)
  foreach(l ${L_LIBS})
    list(APPEND libs "${KELBRIN_WEB_PREFIX}/lib/lib${l}.a")
  endforeach()
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${incs}"
    INTERFACE_LINK_LIBRARIES "${libs};${L_FLAGS}")
endfunction()

kelbrin_web_lib(SDL2::SDL2 INCLUDES /SDL2 LIBS SDL2 FLAGS -lGL)
kelbrin_web_lib(SDL2_ttf::SDL2_ttf INCLUDES /SDL2 /freetype2 LIBS SDL2_ttf freetype png16 z)
# The mixer is linked in (the desktop loads it when the sound starts).
kelbrin_web_lib(SDL2_mixer::SDL2_mixer INCLUDES /SDL2 LIBS SDL2_mixer SDL2)
kelbrin_web_lib(PkgConfig::CAIRO INCLUDES /cairo LIBS cairo pixman-1 freetype png16 z)
kelbrin_web_lib(PkgConfig::SQLITE LIBS sqlite3)
# nlohmann-json, header-only: tools/web/build stages the desktop's headers into the prefix.
if(NOT EXISTS "${KELBRIN_WEB_PREFIX}/include/nlohmann/json.hpp")
  message(FATAL_ERROR "no nlohmann/json.hpp in ${KELBRIN_WEB_PREFIX}/include: run tools/web/build")
endif()
kelbrin_web_lib(nlohmann_json::nlohmann_json)
# The page's own font table behind the font book's fontconfig calls (src/platform/web).
add_library(PkgConfig::FONTCONFIG INTERFACE IMPORTED GLOBAL)
set_target_properties(PkgConfig::FONTCONFIG PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${CMAKE_SOURCE_DIR}/src/platform/web")
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)

# The program of the page: kelbrin.js, kelbrin.wasm, the worker of its threads and kelbrin.data (fonts).
function(kelbrin_web_page)
  add_executable(kelbrin src/app/web_main.cpp)
  target_link_libraries(kelbrin PRIVATE kelbrin_app SDL2_mixer::SDL2_mixer)
  set(page_js "${CMAKE_SOURCE_DIR}/src/platform/web/page.js")
  set(opts
    -sPTHREAD_POOL_SIZE=4 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=24MB -sMAXIMUM_MEMORY=1GB
    -sFORCE_FILESYSTEM=1 -lidbfs.js -sENVIRONMENT=web,worker
    # The sockets of the reachability probe pull these in from the C library.
    -sEXPORTED_FUNCTIONS=_main,_htons,_ntohs,_kelbrin_web_dump,_kelbrin_web_where,_kelbrin_web_flush,_kelbrin_web_reachability
    # SDL's audio calls emscripten's functions from its JavaScript (src/platform/web/library.js).
    --js-library "${CMAKE_SOURCE_DIR}/src/platform/web/library.js" -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=kelbrin_sdl_js_deps
    -sEXPORTED_RUNTIME_METHODS=FS,IDBFS,UTF8ToString,addRunDependency,removeRunDependency,ccall
    --pre-js "${page_js}")
  set_property(TARGET kelbrin APPEND PROPERTY LINK_DEPENDS "${page_js}")
  if(KELBRIN_WEB_FONTS)
    list(APPEND opts --preload-file "${KELBRIN_WEB_FONTS}@/fonts")
  endif()
  target_link_options(kelbrin PRIVATE ${opts})
endfunction()
