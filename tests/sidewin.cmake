# The about box's tests check the version it shows against the project's.
if(TARGET test_sidewin)
  target_compile_definitions(test_sidewin PRIVATE DAK_EXPECTED_VERSION="${PROJECT_VERSION}")
endif()
