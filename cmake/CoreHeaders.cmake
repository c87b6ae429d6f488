# Every header of the core folders compiled on its own, against the core
# alone: a Qt, SDL or PocketSphinx include there fails the build. (The core's
# sources are checked by their own libraries, which link none of them; the
# test core_layering checks that no core file names a folder outside it.)
set(core_folders base ports doubles language layout melody audio phrases input controls launch)
set(core_header_units)
foreach(folder IN LISTS core_folders)
  file(GLOB headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${folder}/*.h)
  foreach(header IN LISTS headers)
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR}/src ${header})
    string(MAKE_C_IDENTIFIER ${relative} unit)
    set(unit_file ${PROJECT_BINARY_DIR}/core_headers/${unit}.cpp)
    file(CONFIGURE OUTPUT ${unit_file} CONTENT "#include \"${relative}\"\n")
    list(APPEND core_header_units ${unit_file})
  endforeach()
endforeach()
add_library(partsong_core_headers OBJECT ${core_header_units})
target_link_libraries(partsong_core_headers PRIVATE partsong_core)
