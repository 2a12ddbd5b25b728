# `cpack -G DEB` in a build folder makes
# orvanel_<version>_<arch>.deb. The libraries come from the binaries (dpkg-shlibdeps); what Qt loads
# at run time (the platform plugins, the SVG icon engine) is named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orvanel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Orvanel developers")
set(CPACK_PACKAGE_CONTACT "Orvanel maintainers <maintainers@orvanel.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "picture viewer, photo-album organiser and light picture editor")
# CPack puts the summary first and indents these lines itself; an empty line separates paragraphs.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Orvanel shows the pictures of a folder, of the storage cards or of an album
file (.alb) in a film strip, a mini strip, a grid of thumbnails, an organizer
list and an edit mode, and as a full-screen slide show. Pictures can be
rotated, flipped, cropped, resized, adjusted in brightness, contrast and
colour balance, sharpened, blurred and smoothed, and saved as JPEG, TIFF or
BMP.

orvanel-tool gives the same picture and album code on the command line, with
JSON output.")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://orvanel.org/)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The SVG icon engine is a plugin of libqt6svg6, which the linker does not see as used; nor does it
# see the format libraries loaded when first needed.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libqt6svg6")
foreach(package ${ORVANEL_LAZY_PACKAGES})
  string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", ${package}")
endforeach()
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "qt6-image-formats-plugins, qt6-translations-l10n, fonts-dejavu-core | fonts-freefont-ttf, xdg-utils")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_STRIP_FILES ON)
# The sample album names its pictures where they will be, so the staging folder must be DESTDIR.
set(CPACK_SET_DESTDIR ON)
# A Debian package lives in /usr, whatever prefix the build was set up for.
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
