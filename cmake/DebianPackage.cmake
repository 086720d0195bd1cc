# The Debian package of the whole install (cpack -G DEB in the build folder). Its dependencies
# are those of the shared libraries the programs link, found by dpkg-shlibdeps; the xcb
# platform plugin the window draws with comes with libqt6gui6, which the window links.
set(CPACK_PACKAGE_NAME ombrel-printing-tool)
set(CPACK_PACKAGE_VENDOR "Ombrel")
set(CPACK_PACKAGE_CONTACT "Ombrel Printing Tool developers <printing-tool@ombrel.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Printing administration of a farm of terminal servers, on a simulated farm")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "The administration tool for the printing subsystem of a farm of terminal servers running\n"
    "the Ombrel Lumaro (Aurelo) server product, built for Linux against a simulated farm:\n"
    "the window (ombrel-printing-tool, in the desktop's menu), the command line for scripts\n"
    "(ombrel-printctl) and the simulated farm's own tool (farmsim).")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://www.ombrel.com/")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION admin)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
