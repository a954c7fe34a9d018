# `cpack -G DEB` in the build folder makes vandrell_<version>_<arch>.deb. The shared libraries
# the programs link are named by dpkg-shlibdeps; what they open at run time is named here.
set(CPACK_PACKAGE_NAME vandrell)
set(CPACK_PACKAGE_VENDOR "The Vandrell developers")
set(CPACK_PACKAGE_CONTACT "The Vandrell developers <vandrell@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Ride a police motorbike through open city maps full of computer-driven traffic, hunt the\n"
  "collectables hidden on each map for cash and spend it in the garage on further bikes,\n"
  "riders and parts.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_INSTALL_DIRECTORY vandrell)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# SDL opens the GL and EGL drivers itself; without a sound device the game carries on silently.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, libegl1, libgl1-mesa-dri, ca-certificates")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-user-dirs, dbus-user-session")
set(CPACK_STRIP_FILES ON)
include(CPack)
