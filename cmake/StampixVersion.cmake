# The version label of the options window comes from the project version.
configure_file(${CMAKE_CURRENT_LIST_DIR}/version.h.in ${CMAKE_BINARY_DIR}/generated/stampix/version.h @ONLY)
add_library(stampix_version INTERFACE)
target_include_directories(stampix_version INTERFACE ${CMAKE_BINARY_DIR}/generated)
