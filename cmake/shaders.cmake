# The GLSL 330 core shaders of the mesh types, kept in assets/shader/ and copied into the asset folder's "shader/",
# where the mesh types ask for them ("shader/<name>.vert", "shader/<name>.frag"), with the helpers they include
# ("<name>.glsl"). A new file is picked up at the next configure (CONFIGURE_DEPENDS).
file(GLOB shader_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/shader/*.vert
  ${PROJECT_SOURCE_DIR}/assets/shader/*.frag ${PROJECT_SOURCE_DIR}/assets/shader/*.glsl)
set(shader_outputs)
foreach(source ${shader_sources})
  get_filename_component(name ${source} NAME)
  add_custom_command(OUTPUT ${KORVELLA_ASSET_DIR}/shader/${name}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${KORVELLA_ASSET_DIR}/shader
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${source} ${KORVELLA_ASSET_DIR}/shader/${name}
    DEPENDS ${source})
  list(APPEND shader_outputs ${KORVELLA_ASSET_DIR}/shader/${name})
endforeach()
add_custom_target(korvella_shaders DEPENDS ${shader_outputs})
add_dependencies(korvella_assets korvella_shaders)
