# The GUI fonts, copied from Debian's font packages into the asset folder under the names the game asks for:
# DejaVu Sans for the text fonts, Font Awesome 4.7 for the icon font, Droid Sans Fallback behind each of the
# Japanese and Chinese fallback names; DejaVu Sans Mono for the editor widgets, under its own name.
find_file(KORVELLA_FONT_REGULAR DejaVuSans.ttf PATHS /usr/share/fonts/truetype/dejavu REQUIRED NO_DEFAULT_PATH)
find_file(KORVELLA_FONT_BOLD DejaVuSans-Bold.ttf PATHS /usr/share/fonts/truetype/dejavu REQUIRED NO_DEFAULT_PATH)
find_file(KORVELLA_FONT_MONO DejaVuSansMono.ttf PATHS /usr/share/fonts/truetype/dejavu REQUIRED NO_DEFAULT_PATH)
find_file(KORVELLA_FONT_ICONS fontawesome-webfont.ttf PATHS /usr/share/fonts/truetype/font-awesome REQUIRED
  NO_DEFAULT_PATH)
find_file(KORVELLA_FONT_CJK DroidSansFallbackFull.ttf PATHS /usr/share/fonts/truetype/droid REQUIRED NO_DEFAULT_PATH)

set(font_dir ${KORVELLA_ASSET_DIR}/font)
set(font_copies
  "${KORVELLA_FONT_REGULAR}|ZavuzadIrid_Regular.ttf"
  "${KORVELLA_FONT_BOLD}|ZavuzadIrid_Bold.ttf"
  "${KORVELLA_FONT_ICONS}|Icon_Korvella.ttf"
  "${KORVELLA_FONT_MONO}|DejaVuSansMono.ttf")
foreach(name NotoSansJP_Regular NotoSansJP_Bold NotoSansSC_Regular NotoSansSC_Bold NotoSansTC_Regular NotoSansTC_Bold)
  list(APPEND font_copies "${KORVELLA_FONT_CJK}|${name}.ttf")
endforeach()

set(font_outputs)
foreach(copy ${font_copies})
  string(REPLACE "|" ";" parts "${copy}")
  list(GET parts 0 source)
  list(GET parts 1 target)
  add_custom_command(OUTPUT ${font_dir}/${target}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${font_dir}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${source} ${font_dir}/${target}
    DEPENDS ${source})
  list(APPEND font_outputs ${font_dir}/${target})
endforeach()
add_custom_target(korvella_fonts DEPENDS ${font_outputs})
add_dependencies(korvella_assets korvella_fonts)
