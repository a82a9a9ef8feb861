# The Debian package (./scripts/package runs `cpack -G DEB` over a Release tree installed to /usr).
# Library dependencies come from the programs themselves (dpkg-shlibdeps); the fonts the game reads
# from their own packages are named here.
set(CPACK_PACKAGE_NAME "mergeway")
set(CPACK_PACKAGE_VENDOR "The Mergeway developers")
set(CPACK_PACKAGE_CONTACT "The Mergeway developers <maintainers@mergeway.invalid>"
    CACHE STRING "The package's maintainer")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "swipe puzzle: slide numbered blocks and merge equal ones")
# The synopsis is the summary above; this is the extended description, lines under 80 characters.
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
       "A small board of cells holds numbered blocks and obstacles. Every swipe\n"
       "slides the blocks until something stops them, and two blocks of the same\n"
       "value merge into one of the next value. Walls, keys and locks, arithmetic\n"
       "gates, magnets and boss stages make an endless sequence of levels, with\n"
       "bonus packs in other themes.\n"
       ".\n"
       "The package also holds mergeway-tool, the level designers' command-line tool.")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${MERGEWAY_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-wqy-microhei, fonts-font-awesome")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_GENERATOR DEB)
set(CPACK_STRIP_FILES ON)
include(CPack)
