# The sound clips: synthesized at build time by tools/synth, then compiled in
# as resources ":/WAVE/RESOURCE_ID_<n>", which is how the sound table finds them.
set(DAK_SOUND_CLIPS 101 102 103 104 105 106 107 108 109 110 111 112 113 119)
set(DAK_SOUND_DIR ${CMAKE_CURRENT_BINARY_DIR}/sounds)

set(DAK_SOUND_FILES)
foreach(clip ${DAK_SOUND_CLIPS})
  set(file ${DAK_SOUND_DIR}/clip${clip}.wav)
  list(APPEND DAK_SOUND_FILES ${file})
  set_source_files_properties(${file} PROPERTIES
    GENERATED TRUE
    QT_RESOURCE_ALIAS RESOURCE_ID_${clip})
endforeach()

add_custom_command(
  OUTPUT ${DAK_SOUND_FILES}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${DAK_SOUND_DIR}
  COMMAND dak_synth ${DAK_SOUND_DIR}
  DEPENDS dak_synth
  COMMENT "Synthesizing the sound clips"
  VERBATIM)
add_custom_target(dak_sounds DEPENDS ${DAK_SOUND_FILES})

# Audio hardly compresses and the clips are read once at start-up: store them raw.
qt_add_resources(dak_assets dak_sounds_qrc
  PREFIX /WAVE
  BASE ${DAK_SOUND_DIR}
  FILES ${DAK_SOUND_FILES}
  OPTIONS -no-compress)
add_dependencies(dak_assets dak_sounds)
