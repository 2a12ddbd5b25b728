# What `cmake --install` puts beside the two programs and the sample album (installed by their own
# folders): the desktop entry, the metainfo, the album type, the icons, the manual pages, the help
# pages and the package documents. scripts/check-install compares the result with
# packaging/installed-files.txt.
set(desktop_src ${PROJECT_SOURCE_DIR}/src/res/desktop)
set(icon_src ${PROJECT_SOURCE_DIR}/src/res/icons)
set(made ${PROJECT_BINARY_DIR}/install)
set(hicolor ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/orvanel)  # the package's name, not the project's

configure_file(${desktop_src}/${ORVANEL_APP_ID}.metainfo.xml.in ${made}/${ORVANEL_APP_ID}.metainfo.xml @ONLY)
install(FILES ${desktop_src}/${ORVANEL_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${made}/${ORVANEL_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${desktop_src}/${ORVANEL_APP_ID}.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)

# The icons are drawn once as SVG; the PNG sizes are rendered from them at build time.
add_executable(orvanel_rendericon ${PROJECT_SOURCE_DIR}/src/res/tools/RenderIcon.cpp)
find_package(Qt6 REQUIRED COMPONENTS Svg)
target_link_libraries(orvanel_rendericon PRIVATE Qt6::Gui Qt6::Svg)
set(icon_sizes 16 22 24 32 48 64 128 256 512)
set(app_png ${made}/icons/%1x%1/apps/${ORVANEL_APP_ID}.png)
set(album_png ${made}/icons/%1x%1/mimetypes/application-x-ovalbum.png)
set(pngs)
foreach(size ${icon_sizes})
  string(REPLACE "%1" ${size} a ${app_png})
  string(REPLACE "%1" ${size} b ${album_png})
  list(APPEND pngs ${a} ${b})
endforeach()
add_custom_command(
  OUTPUT ${pngs}
  COMMAND orvanel_rendericon ${icon_src}/orvanel.svg ${app_png} ${icon_sizes}
  COMMAND orvanel_rendericon ${icon_src}/orvanel-album.svg ${album_png} ${icon_sizes}
  DEPENDS orvanel_rendericon ${icon_src}/orvanel.svg ${icon_src}/orvanel-album.svg
  COMMENT "Rendering the icons"
  VERBATIM)
add_custom_target(orvanel_icons ALL DEPENDS ${pngs})
install(DIRECTORY ${made}/icons/ DESTINATION ${hicolor})
install(FILES ${icon_src}/orvanel.svg DESTINATION ${hicolor}/scalable/apps RENAME ${ORVANEL_APP_ID}.svg)
install(FILES ${icon_src}/orvanel-album.svg DESTINATION ${hicolor}/scalable/mimetypes
        RENAME application-x-ovalbum.svg)

# Manual pages and the changelog, compressed without a time stamp so builds are reproducible.
set(gzipped)
foreach(page orvanel.1 orvanel-tool.1)
  configure_file(${PROJECT_SOURCE_DIR}/doc/man/${page} ${made}/man/${page} @ONLY)
  list(APPEND gzipped ${made}/man/${page})
endforeach()
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in ${made}/doc/changelog @ONLY)
list(APPEND gzipped ${made}/doc/changelog)
set(gz_files)
foreach(file ${gzipped})
  add_custom_command(
    OUTPUT ${file}.gz
    COMMAND gzip -9 -n -k -f ${file}
    DEPENDS ${file}
    VERBATIM)
  list(APPEND gz_files ${file}.gz)
endforeach()
add_custom_target(orvanel_docs ALL DEPENDS ${gz_files})
install(FILES ${made}/man/orvanel.1.gz ${made}/man/orvanel-tool.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${made}/doc/changelog.gz ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION ${doc_dir})

# The help pages are compiled into the program; the installed copies are for reading them apart.
foreach(language en fr)
  install(FILES ${PROJECT_SOURCE_DIR}/src/res/help/${language}/ovview.htm
          DESTINATION ${CMAKE_INSTALL_DATADIR}/orvanel/help/${language})
endforeach()
