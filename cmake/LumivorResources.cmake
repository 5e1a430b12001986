# lumivor_resources(<target> MANIFEST <file>...)
#
# Builds the resources listed in the manifests (see resources/README.md) into
# <target>, an executable or an OBJECT library that executables link. The
# generator lumivor_resgen (tools/resgen) writes assembler source with one
# .incbin per data item, the string tables as 16-entry string blocks, the
# version resource made from the project version, and the index that
# host/system/resources.cpp searches. Each executable carries at most one
# index: the program's, a test's own set, or one made from the program's
# manifest and a test's (no item may be listed in both).
#
# The host layer refers to the index through weak symbols, so an executable
# without one links and finds no resource at all. A registration object run
# by a static constructor was not chosen: resources must be found before and
# regardless of static initialisation order, and weak data symbols need no
# code to run. A static library would not do as <target>: the linker pulls an
# archive member only for a strong reference, and the index has none.
#
# The generator's depfile lists the manifest and every file it names, so a
# changed file or a new manifest line rebuilds the resources without running
# CMake again. The generator rewrites its output every time, which makes the
# assembler read the .incbin files again. Assembly never goes through the
# compiler cache (CMake has no launcher for ASM), and must not: a cache keyed
# on the source text alone cannot see a change inside an included file.
enable_language(ASM)

function(lumivor_resources target)
    cmake_parse_arguments(ARG "" "" "MANIFEST" ${ARGN})
    if(NOT ARG_MANIFEST)
        message(FATAL_ERROR "lumivor_resources(${target}): MANIFEST <file>... is required")
    endif()
    get_target_property(kind ${target} TYPE)
    if(NOT kind STREQUAL "EXECUTABLE" AND NOT kind STREQUAL "OBJECT_LIBRARY")
        message(FATAL_ERROR "lumivor_resources(${target}): the target must be an executable or an OBJECT library")
    endif()

    set(manifests)
    set(manifest_options)
    foreach(given IN LISTS ARG_MANIFEST)
        cmake_path(ABSOLUTE_PATH given BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} OUTPUT_VARIABLE manifest)
        list(APPEND manifests ${manifest})
        list(APPEND manifest_options --manifest ${manifest})
    endforeach()
    set(output ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.s)
    set(file_version 0)
    if(NOT "${PROJECT_VERSION_TWEAK}" STREQUAL "")
        set(file_version ${PROJECT_VERSION_TWEAK})
    endif()

    add_custom_command(
        OUTPUT ${output}
        COMMAND lumivor_resgen
            ${manifest_options}
            --output ${output}
            --depfile ${output}.d
            --product-version ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}
            --file-version ${file_version}
        DEPENDS lumivor_resgen ${manifests}
        DEPFILE ${output}.d
        COMMENT "Building the resources of ${target} from ${ARG_MANIFEST}"
        VERBATIM)
    set_source_files_properties(${output} PROPERTIES LANGUAGE ASM)
    target_sources(${target} PRIVATE ${output})
endfunction()
