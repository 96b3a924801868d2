# Every target links marquel::warnings so the whole tree builds with one set of flags.
add_library(marquel_warnings INTERFACE)
add_library(marquel::warnings ALIAS marquel_warnings)
target_compile_options(marquel_warnings INTERFACE
    -Wall -Wextra -Wpedantic -Wconversion -Wsign-conversion -Wshadow
    -Wnon-virtual-dtor -Wold-style-cast -Wcast-align -Woverloaded-virtual
    -Wnull-dereference -Wdouble-promotion -Wformat=2 -Wimplicit-fallthrough)
# CI builds with warnings as errors; a developer's build only shows them.
option(MARQUEL_WERROR "Treat compiler warnings as errors" OFF)
if(MARQUEL_WERROR)
    target_compile_options(marquel_warnings INTERFACE -Werror)
endif()
