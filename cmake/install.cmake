# The installed game (`cmake --install <tree> --prefix P`) and its Debian package (`cpack -G DEB`, which
# scripts/package runs). The layout is fixed, since the game finds its files from its executable's own folder
# (get_game_folders): P/bin/korvella; libsimlang.so and the two programs it starts in P/lib/korvella/; the
# asset, campaign and language folders in P/share/korvella/; the desktop entry, icons and AppStream record where
# desktops look for them. Nothing installed names the build machine's folders, so the prefix can move.
set(KORVELLA_INSTALL_DATA_DIR share/korvella)
set(KORVELLA_INSTALL_LIBRARY_DIR lib/korvella)
# Building the game builds everything installed with it.
add_dependencies(korvella_assets korvella_sounds korvella_music korvella_desktop_icons)

install(TARGETS korvella RUNTIME DESTINATION bin)
install(TARGETS simlang LIBRARY DESTINATION ${KORVELLA_INSTALL_LIBRARY_DIR})
install(TARGETS korvella_optimizer korvella_c_compiler RUNTIME DESTINATION ${KORVELLA_INSTALL_LIBRARY_DIR})

# The fonts are links to the font packages' files (the package depends on them) rather than copies:
# 25 MB less, and the desktop's font updates reach the game.
install(DIRECTORY ${KORVELLA_ASSET_DIR} DESTINATION ${KORVELLA_INSTALL_DATA_DIR} PATTERN font EXCLUDE)
foreach(copy ${font_copies})
  string(REPLACE "|" ";" parts "${copy}")
  list(GET parts 0 source)
  list(GET parts 1 target)
  install(CODE "
    set(link \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${KORVELLA_INSTALL_DATA_DIR}/asset/font/${target}\")
    message(STATUS \"Installing: \${link} -> ${source}\")
    file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${KORVELLA_INSTALL_DATA_DIR}/asset/font\")
    file(CREATE_LINK \"${source}\" \"\${link}\" SYMBOLIC)
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${link}\")")
endforeach()
install(DIRECTORY ${KORVELLA_CAMPAIGN_DIR} ${KORVELLA_TRANSLATIONS_DIR} DESTINATION ${KORVELLA_INSTALL_DATA_DIR})

# The desktop's menu entry, the icon theme's pictures (drawn by the picture tool) and the AppStream record.
set(KORVELLA_SCREENSHOT_URL "https://korvella.invalid/screenshots" CACHE STRING
  "The web folder where packaging/screenshots/ is published, which the AppStream record names")
configure_file(${PROJECT_SOURCE_DIR}/packaging/org.korvella.Korvella.metainfo.xml.in
  ${CMAKE_BINARY_DIR}/packaging/org.korvella.Korvella.metainfo.xml @ONLY)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/org.korvella.Korvella.desktop DESTINATION share/applications)
install(DIRECTORY ${KORVELLA_ICON_THEME_DIR}/ DESTINATION share/icons/hicolor)
install(FILES ${CMAKE_BINARY_DIR}/packaging/org.korvella.Korvella.metainfo.xml DESTINATION share/metainfo)

# The Debian package: the libraries' packages found by dpkg-shlibdeps, and what the game loads or reads
# without linking it: OpenAL and the GL library (opened at start-up) and the fonts.
set(CPACK_PACKAGE_NAME korvella)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Korvella Dev <dev@korvella.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "puzzle game about building digital logic and whole computers")
set(CPACK_PACKAGE_DESCRIPTION "Korvella is a desktop puzzle game about building digital logic and, from
it, whole computers. The player places components on a grid board, joins
their pins with wires and runs the circuit cycle by cycle; a campaign of
levels tests each circuit, and programmable levels let the player define an
instruction set and write assembly for the computer they built.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libopenal1, libgl1, fonts-dejavu-core, fonts-font-awesome, fonts-droid-fallback")
# The software renderer and the programs the game starts when they are there (file pickers, the browser).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri, zenity, xdg-utils")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
