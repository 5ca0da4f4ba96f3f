# The sound clips: synthesized at build time by tools/synth, then compiled in
# as resources ":/WAVE/RESOURCE_ID_<n>", which is how the sound table finds them.
set(DAK_SOUND_CLIPS 101 102 103 104 105 106 107 108 109 110 111 112 113 119)
set(DAK_SOUND_DIR ${CMAKE_CURRENT_BINARY_DIR}/sounds)

set(DAK_SOUND_FILES)
foreach(clip ${DAK_SOUND_CLIPS})
  set(file ${DAK_SOUND_DIR}/clip${clip}.wav)
  list(APPEND DAK_SOUND_FILES ${file})
  set_source_files_properties(${file} PROPERTIES GENERATED TRUE)
endforeach()

add_custom_command(
  OUTPUT ${DAK_SOUND_FILES}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${DAK_SOUND_DIR}
  COMMAND dak_synth ${DAK_SOUND_DIR}
  DEPENDS dak_synth
  COMMENT "Synthesizing the sound clips"
  VERBATIM)
add_custom_target(dak_sounds DEPENDS ${DAK_SOUND_FILES})

# Audio hardly compresses and the clips are read once at start-up: store them
# raw, written by the resource compiler straight into an object file (as C++
# source they would take long to compile).
set(DAK_SOUNDS_QRC ${CMAKE_CURRENT_BINARY_DIR}/dak_sounds.qrc)
set(qrc "<RCC>\n  <qresource prefix=\"/WAVE\">\n")
foreach(clip ${DAK_SOUND_CLIPS})
  string(APPEND qrc "    <file alias=\"RESOURCE_ID_${clip}\">sounds/clip${clip}.wav</file>\n")
endforeach()
string(APPEND qrc "  </qresource>\n</RCC>\n")
file(CONFIGURE OUTPUT ${DAK_SOUNDS_QRC} CONTENT "${qrc}")
qt_add_big_resources(DAK_SOUNDS_OBJECT ${DAK_SOUNDS_QRC} OPTIONS -no-compress)
add_library(dak_sounds_archive STATIC ${DAK_SOUNDS_OBJECT})
set_target_properties(dak_sounds_archive PROPERTIES LINKER_LANGUAGE CXX)
# Nothing refers to the clips by name: they register themselves at start-up.
target_link_libraries(dak_assets PUBLIC "$<LINK_LIBRARY:WHOLE_ARCHIVE,dak_sounds_archive>")
