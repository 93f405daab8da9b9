# The Debian package: `cmake --build build --target package` makes
# kurvex_VERSION_ARCH.deb in the build directory from the install tree.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kurvex)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${KURVEX_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "interactive plotter of explicit equations on a PC graphics screen")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"Kurvex plots explicit equations: Y=f(X), X=f(Y), polar R=f(T) and surfaces
Z=f(X,Y) in an oblique 3-D view, with the inequalities >, >=, < and <= hatched
on one side. It is driven by pull-down menus with the keyboard and the mouse,
and draws everything on a VGA, EGA or CGA graphics screen of its own, shown
in a window or rendered without one to PNG pictures from the command line.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# libpng, SDL2 and what they need, as the binaries ask for them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# `package_source` packs the tree without builds and Git's files.
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES "/\\.git" "/build[^/]*/" "/fuzz-corpus-tmp/")
include(CPack)
