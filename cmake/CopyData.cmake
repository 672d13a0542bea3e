# Lays our sample content into the program folder. A file is copied only when it is missing
# there or the source is newer, so settings the program wrote back survive a rebuild.
file(GLOB_RECURSE _files RELATIVE ${SRC} ${SRC}/*)
foreach(f IN LISTS _files)
  if(${SRC}/${f} IS_NEWER_THAN ${DST}/${f})
    get_filename_component(_dir ${DST}/${f} DIRECTORY)
    file(MAKE_DIRECTORY ${_dir})
    file(COPY_FILE ${SRC}/${f} ${DST}/${f})
  endif()
endforeach()
