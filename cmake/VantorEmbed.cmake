# Files carried inside the engine as generated C++ arrays.
#
# Included from a CMakeLists.txt it defines the functions below. Run as a
# script (cmake -P) it writes one source file:
#   -DOUTPUT=<file.cpp> -DFUNCTION=<name> -DNAMES=<a|b> -DFILES=<path-a|path-b>
# The source defines vantor::<FUNCTION>(), which registers every file under
# its name with its real length.

if(CMAKE_SCRIPT_MODE_FILE)
    # "|" separates the lists: a ";" would not survive the command line.
    string(REPLACE "|" ";" NAMES "${NAMES}")
    string(REPLACE "|" ";" FILES "${FILES}")
    set(code "// Generated from cmake/VantorEmbed.cmake: do not edit.\n")
    string(APPEND code "#include \"platform/embedded_files.h\"\n\nnamespace vantor {\n\nnamespace {\n")
    set(calls "")
    list(LENGTH FILES count)
    math(EXPR last "${count} - 1")
    foreach(i RANGE ${last})
        list(GET FILES ${i} path)
        list(GET NAMES ${i} name)
        file(SIZE ${path} length)
        file(READ ${path} hex HEX)
        # Sixteen bytes a line keeps the generated file easy on editors.
        string(REPEAT "[0-9a-f]" 32 line)
        string(REGEX REPLACE "(${line})" "\\1\n" hex "${hex}")
        string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
        # The trailing zero keeps an empty file a valid array.
        string(APPEND code "const unsigned char file${i}[] = {\n${bytes}0x00};\n")
        string(APPEND calls "    RegisterEmbeddedFile(\"${name}\", file${i}, ${length});\n")
    endforeach()
    string(APPEND code "\n} // namespace\n\nvoid ${FUNCTION}() {\n${calls}}\n\n} // namespace vantor\n")
    file(WRITE ${OUTPUT}.tmp "${code}")
    file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
    file(REMOVE ${OUTPUT}.tmp)
    return()
endif()

set(VANTOR_EMBED_SCRIPT ${CMAKE_CURRENT_LIST_FILE})

# vantor_embed_files(<target> <function> NAMES <name>... FILES <path>...)
# Adds the generated registration source to <target>; it is rebuilt when a
# file changes.
function(vantor_embed_files target function)
    cmake_parse_arguments(PARSE_ARGV 2 EMBED "" "" "NAMES;FILES")
    set(output ${CMAKE_CURRENT_BINARY_DIR}/embedded/${function}.cpp)
    list(JOIN EMBED_NAMES "|" names)
    list(JOIN EMBED_FILES "|" files)
    list(JOIN EMBED_NAMES ", " shown)
    add_custom_command(OUTPUT ${output}
        COMMAND ${CMAKE_COMMAND} -DOUTPUT=${output} -DFUNCTION=${function}
                -DNAMES=${names} -DFILES=${files} -P ${VANTOR_EMBED_SCRIPT}
        DEPENDS ${EMBED_FILES} ${VANTOR_EMBED_SCRIPT}
        COMMENT "Embedding ${shown}"
        VERBATIM)
    target_sources(${target} PRIVATE ${output})
endfunction()

# The default font "Arial9", baked from Liberation Sans (DejaVu Sans where
# that is missing) by tools/fontbaker, registered by RegisterDefaultFont().
function(vantor_embed_default_font target)
    set(font /usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf)
    if(NOT EXISTS ${font})
        set(font /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
    endif()
    if(NOT EXISTS ${font})
        message(FATAL_ERROR "The default font needs fonts-liberation or fonts-dejavu-core.")
    endif()
    # The baker normally comes with the tools; without them the engine still
    # needs it.
    if(NOT VANTOR_BUILD_TOOLS AND NOT TARGET fontbaker)
        add_subdirectory(${PROJECT_SOURCE_DIR}/tools/fontbaker ${PROJECT_BINARY_DIR}/tools/fontbaker)
    endif()
    set(dir ${CMAKE_CURRENT_BINARY_DIR}/embedded)
    add_custom_command(OUTPUT ${dir}/Arial9.ini ${dir}/Arial9.dds
        COMMAND fontbaker ${font} ${dir} Arial9
        DEPENDS fontbaker ${font}
        COMMENT "Baking the default font from ${font}"
        VERBATIM)
    vantor_embed_files(${target} RegisterDefaultFont
        NAMES Arial9.ini Arial9.dds
        FILES ${dir}/Arial9.ini ${dir}/Arial9.dds)
endfunction()

# The engine's own shaders and start scripts from data/, so that a game finds
# them wherever it runs. Registered by RegisterEngineDataFiles() under their
# lower-case paths below data/ ("shaders/query/query.vert",
# "scripts/start/init.lua").
function(vantor_embed_engine_data target)
    set(data ${PROJECT_SOURCE_DIR}/data)
    file(GLOB_RECURSE files CONFIGURE_DEPENDS ${data}/Shaders/* ${data}/Scripts/start/*)
    set(names "")
    foreach(file ${files})
        file(RELATIVE_PATH name ${data} ${file})
        string(TOLOWER ${name} name)
        list(APPEND names ${name})
    endforeach()
    vantor_embed_files(${target} RegisterEngineDataFiles NAMES ${names} FILES ${files})
endfunction()
