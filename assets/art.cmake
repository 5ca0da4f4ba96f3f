# Hand-written SVG figures (symbols, sphinx, mask, scroll figure, jester, icon),
# compiled in under :/art/.
file(GLOB DAK_ART_SVG RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} CONFIGURE_DEPENDS
     ${CMAKE_CURRENT_SOURCE_DIR}/art/*.svg)
qt_add_resources(dak_assets dak_art PREFIX "/" FILES ${DAK_ART_SVG})
