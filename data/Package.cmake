# The Debian package: cpack -G DEB in the build folder makes quorvane_<version>_<arch>.deb.
set(CPACK_PACKAGE_NAME quorvane)
set(CPACK_PACKAGE_VENDOR "The Quorvane developers")
set(CPACK_PACKAGE_CONTACT "The Quorvane developers <developers@quorvane.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Runge-Kutta solver for a system of three ODEs")
set(CPACK_PACKAGE_DESCRIPTION
  "A small desktop program for a course in numerical methods. It solves the
Cauchy problem for one fixed system of three first-order ordinary
differential equations with third-order Kutta formulas and a step size
controlled by step doubling, in 80-bit extended precision, and shows the
solution as three lists of values and as a phase portrait drawn pixel by
pixel. The interface is in Russian.

From the command line it prints the table of values and writes the phase
portrait as a PNG picture without a display.")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://quorvane.org/")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_SOURCE_GENERATOR "")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window layout is measured in these faces: the dialog texts and the lists in Liberation
# Sans, the title in DejaVu Sans Condensed Bold.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, fonts-dejavu-core, fonts-dejavu-extra")
# The toolkit's own texts (context menus, standard buttons) in the user's language.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
include(CPack)
