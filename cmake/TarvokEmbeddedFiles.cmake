# Files embedded in a static library behind the interface of JUCE's binary data (a header of
# `name_ext` pointers and `name_extSize` sizes, namedResourceList, originalFilenames,
# getNamedResource, getNamedResourceOriginalFilename).
#
# With g++ or clang on ELF systems, and with MinGW's g++ for Windows (PE), the assembler copies
# each file into the object with `.incbin`: JUCE's juce_add_binary_data writes every byte as
# C++ text, which takes the compiler about a minute of CPU for the window's 29 MB of images
# (three with MinGW). Elsewhere (macOS's object format, other compilers)
# juce_add_binary_data makes the same interface.
#
# The header is in the folder tarvok_embedded_files_header_dir gives, in this tree or another.

set(TARVOK_EMBED_WITH_ASSEMBLER OFF)
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang" AND CMAKE_EXECUTABLE_FORMAT STREQUAL "ELF")
    set(TARVOK_EMBED_WITH_ASSEMBLER ON)
    set(TARVOK_EMBED_OBJECT_FORMAT ELF)
elseif(MINGW)
    set(TARVOK_EMBED_WITH_ASSEMBLER ON)
    set(TARVOK_EMBED_OBJECT_FORMAT PE)
endif()
set(TARVOK_EMBED_WRITER "${CMAKE_CURRENT_LIST_DIR}/TarvokWriteEmbeddedFiles.cmake")

# The folder that holds the header of the embedded files `target` in the build folder
# `binary_dir` (where the target was declared).
function(tarvok_embedded_files_header_dir target binary_dir out_var)
    if(TARVOK_EMBED_WITH_ASSEMBLER)
        set(${out_var} "${binary_dir}/${target}_embedded" PARENT_SCOPE)
    else()
        set(${out_var} "${binary_dir}/juce_binarydata_${target}/JuceLibraryCode" PARENT_SCOPE)
    endif()
endfunction()

# tarvok_add_embedded_files(target NAMESPACE ns HEADER_NAME name.h SOURCES file...)
function(tarvok_add_embedded_files target)
    cmake_parse_arguments(ARG "" "NAMESPACE;HEADER_NAME" "SOURCES" ${ARGN})

    if(NOT TARVOK_EMBED_WITH_ASSEMBLER)
        # juce_add_binary_data insists the files exist when configuring, though a build step
        # may draw them: empty stand-ins satisfy it, and the build overwrites them first.
        foreach(file IN LISTS ARG_SOURCES)
            if(NOT EXISTS "${file}")
                file(TOUCH "${file}")
            endif()
        endforeach()
        juce_add_binary_data(${target} HEADER_NAME ${ARG_HEADER_NAME} NAMESPACE ${ARG_NAMESPACE} SOURCES ${ARG_SOURCES})
        # juce_add_binary_data depends on the list of files, not on their contents.
        add_custom_command(OUTPUT "${CMAKE_CURRENT_BINARY_DIR}/juce_binarydata_${target}/JuceLibraryCode/BinaryData1.cpp"
            APPEND DEPENDS ${ARG_SOURCES})
        return()
    endif()

    tarvok_embedded_files_header_dir(${target} "${CMAKE_CURRENT_BINARY_DIR}" dir)
    set(header "${dir}/${ARG_HEADER_NAME}")
    set(source "${dir}/${target}.cpp")
    string(REPLACE ";" "|" files "${ARG_SOURCES}")

    add_custom_command(OUTPUT "${header}" "${source}"
        COMMAND "${CMAKE_COMMAND}" "-DFILES=${files}" "-DNAMESPACE=${ARG_NAMESPACE}"
                "-DHEADER=${header}" "-DSOURCE=${source}"
                "-DOBJECT_FORMAT=${TARVOK_EMBED_OBJECT_FORMAT}" -P "${TARVOK_EMBED_WRITER}"
        DEPENDS ${ARG_SOURCES} "${TARVOK_EMBED_WRITER}"
        COMMENT "Embedding ${target}"
        VERBATIM)

    add_library(${target} STATIC "${source}" "${header}")
    # The assembler reads the files, which the compiler's dependency list does not name.
    set_source_files_properties("${source}" PROPERTIES OBJECT_DEPENDS "${ARG_SOURCES}")
    target_include_directories(${target} INTERFACE "${dir}")
endfunction()
