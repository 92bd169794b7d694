# Writes a text file into a C++ header as one character array, so that the
# program carries it without reading it at run time:
#
#   cmake -DINPUT=FILE -DOUTPUT=HEADER -DNAME=kName -P cmake/embed_text.cmake
#
# The header is rewritten only when its text changes, so that an unchanged
# input compiles nothing again; -DTOUCH=ON marks it as made all the same,
# for a build tool that compares its time with the input's.
foreach(variable INPUT OUTPUT NAME)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "embed_text: -D${variable}=... missing")
  endif()
endforeach()
file(READ "${INPUT}" text)
set(delimiter "l9text")
string(FIND "${text}" ")${delimiter}\"" clash)
if(NOT clash EQUAL -1)
  message(FATAL_ERROR "embed_text: ${INPUT} holds the delimiter )${delimiter}\"")
endif()
get_filename_component(source "${INPUT}" NAME)
string(MAKE_C_IDENTIFIER "L9STATIC_EMBEDDED_${NAME}_H_" guard)
string(TOUPPER "${guard}" guard)
file(WRITE "${OUTPUT}.new"
  "// Made by cmake/embed_text.cmake from ${source}: edit that file instead.\n"
  "#ifndef ${guard}\n#define ${guard}\n\n"
  "inline constexpr char ${NAME}[] = R\"${delimiter}(${text})${delimiter}\";\n\n"
  "#endif  // ${guard}\n")
configure_file("${OUTPUT}.new" "${OUTPUT}" COPYONLY)
file(REMOVE "${OUTPUT}.new")
if(TOUCH)
  file(TOUCH_NOCREATE "${OUTPUT}")
endif()
