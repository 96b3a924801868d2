# Release builds (the Debian package among them) are hardened as Debian builds its own packages
# (dpkg-buildflags with hardening=+all): fortified libc calls, stack canaries, relocations made
# read-only and bound at start, and a position-independent executable. _FORTIFY_SOURCE only works
# with the optimiser on, which Release has.
include(CheckPIESupported)
check_pie_supported()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

set(release "$<CONFIG:Release>")
add_compile_definitions("$<${release}:_FORTIFY_SOURCE=2>")
add_compile_options("$<${release}:-fstack-protector-strong>")
add_link_options("$<${release}:-Wl,-z,relro,-z,now>")
