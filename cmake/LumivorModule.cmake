# lumivor_module(<name> [DEPS <targets...>] [PRIVATE_DEPS <targets...>]
#                [TEST_DEPS <targets...>] [TEST_SHARDS <n>] [TEST_SERIAL <gtest filter>]
#                [TEST_TOGETHER <gtest filter>]
#                [SOURCE_DIRS <subfolders...>])
#
# Makes one static library from the folder's *.cpp and detail/*.cpp files, one
# GoogleTest executable from tests/*.cpp and one Google Benchmark executable
# from bench/*.cpp. Each subfolder named in SOURCE_DIRS adds its own *.cpp,
# detail/*.cpp, tests/*.cpp, bench/*.cpp and fuzz/*.cpp to the same targets,
# for an area that grows too big for one folder. A subfolder with a CMakeLists.txt of its
# own is a library of its own instead (host/<area>/ makes
# lumivor_host_<area>), for an area whose system libraries the layers above it
# need not link.
#
# The source tree root is the include root of every library, so headers are
# included as "core/text/cString.h". What a folder may include is what its
# README.md declares; tools/check-layers.py holds every folder to that.
# Each fuzz/*.cpp (of the folder and of its SOURCE_DIRS) becomes an executable
# <name>_fuzz_<file>: with LUMIVOR_FUZZ a libFuzzer target, which ctest does
# not run; in a test build a ctest test that runs it once over every folder
# below fuzz/seeds/ beside its source.
# The test executable is registered with ctest through lumivor_add_gtest
# (below), with TEST_SHARDS, TEST_SERIAL and TEST_TOGETHER as its SHARDS,
# SERIAL and TOGETHER.
function(lumivor_module name)
    cmake_parse_arguments(ARG "" "TEST_SHARDS;TEST_SERIAL;TEST_TOGETHER" "DEPS;PRIVATE_DEPS;TEST_DEPS;SOURCE_DIRS" ${ARGN})

    set(folders ${CMAKE_CURRENT_SOURCE_DIR})
    foreach(subfolder IN LISTS ARG_SOURCE_DIRS)
        list(APPEND folders ${CMAKE_CURRENT_SOURCE_DIR}/${subfolder})
    endforeach()
    set(source_patterns)
    set(test_patterns)
    set(bench_patterns)
    foreach(folder IN LISTS folders)
        list(APPEND source_patterns ${folder}/*.cpp ${folder}/detail/*.cpp)
        list(APPEND test_patterns ${folder}/tests/*.cpp)
        list(APPEND bench_patterns ${folder}/bench/*.cpp)
    endforeach()

    file(GLOB sources CONFIGURE_DEPENDS ${source_patterns})
    if(sources)
        add_library(${name} STATIC ${sources})
        target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
        target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
    else()
        # A folder of headers only.
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
        target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    endif()

    if(LUMIVOR_TESTS)
        file(GLOB tests CONFIGURE_DEPENDS ${test_patterns})
        if(tests)
            add_executable(${name}_tests ${tests})
            target_link_libraries(${name}_tests PRIVATE ${name} ${ARG_TEST_DEPS} GTest::gmock GTest::gtest_main)
            target_compile_definitions(${name}_tests PRIVATE LUMIVOR_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/tests/data")
            lumivor_add_gtest(${name}_tests SHARDS ${ARG_TEST_SHARDS} SERIAL ${ARG_TEST_SERIAL}
                              TOGETHER ${ARG_TEST_TOGETHER})
        endif()
    endif()

    if(LUMIVOR_BENCHMARKS)
        file(GLOB benches CONFIGURE_DEPENDS ${bench_patterns})
        if(benches)
            add_executable(${name}_bench ${benches})
            target_link_libraries(${name}_bench PRIVATE ${name} benchmark::benchmark benchmark::benchmark_main)
        endif()
    endif()

    # Without libFuzzer a test build makes each fuzz target an executable that
    # runs every seed once (testing/fuzzreplay) and registers it with ctest.
    if(LUMIVOR_FUZZ OR LUMIVOR_TESTS)
        set(fuzz_patterns)
        foreach(folder IN LISTS folders)
            list(APPEND fuzz_patterns ${folder}/fuzz/*.cpp)
        endforeach()
        file(GLOB fuzzers CONFIGURE_DEPENDS ${fuzz_patterns})
        foreach(source IN LISTS fuzzers)
            get_filename_component(fuzzer ${source} NAME_WE)
            set(target ${name}_fuzz_${fuzzer})
            add_executable(${target} ${source})
            target_link_libraries(${target} PRIVATE ${name})
            if(LUMIVOR_FUZZ)
                target_link_options(${target} PRIVATE -fsanitize=fuzzer)
            else()
                target_link_libraries(${target} PRIVATE lumivor_fuzz_replay)
                get_filename_component(fuzz_folder ${source} DIRECTORY)
                file(GLOB seed_folders LIST_DIRECTORIES true ${fuzz_folder}/seeds/*)
                list(SORT seed_folders)
                lumivor_add_test(NAME ${target} COMMAND ${target} ${seed_folders})
            endif()
        endforeach()
    endif()
endfunction()

# lumivor_add_gtest(<executable> [SHARDS <n>] [SERIAL <gtest filter>] [TOGETHER <gtest filter>])
#
# Registers a GoogleTest executable with ctest: one process runs all its cases,
# since a process per case costs far more than the cases themselves. With
# SHARDS, n ctest tests each run a share of the cases (gtest's own sharding),
# so that a slow executable does not hold up a parallel run on its own. With
# SERIAL, the cases the filter matches run in a ctest test of their own,
# <executable>.serial, with nothing beside it (RUN_SERIAL), and the others
# without them: for cases that time themselves against deadlines and need the
# whole machine (the caller says why). With TOGETHER, the cases the filter
# matches run in one ctest test of their own, <executable>.together, beside
# the others: for cases that depend on one another's order (the caller says
# why). A failing case is named in gtest's
# output, which ctest --output-on-failure shows.
function(lumivor_add_gtest target)
    cmake_parse_arguments(ARG "" "SHARDS;SERIAL;TOGETHER" "" ${ARGN})
    set(apart)
    if(ARG_SERIAL)
        lumivor_add_test(NAME ${target}.serial COMMAND ${target})
        set_tests_properties(${target}.serial PROPERTIES RUN_SERIAL TRUE)
        set_property(TEST ${target}.serial APPEND PROPERTY ENVIRONMENT "GTEST_FILTER=${ARG_SERIAL}")
        list(APPEND apart ${ARG_SERIAL})
    endif()
    if(ARG_TOGETHER)
        lumivor_add_test(NAME ${target}.together COMMAND ${target})
        set_property(TEST ${target}.together APPEND PROPERTY ENVIRONMENT "GTEST_FILTER=${ARG_TOGETHER}")
        list(APPEND apart ${ARG_TOGETHER})
    endif()
    set(filter)
    if(apart)
        list(JOIN apart ":" patterns)
        set(filter "GTEST_FILTER=-${patterns}")
    endif()
    if(NOT ARG_SHARDS OR ARG_SHARDS LESS 2)
        lumivor_add_test(NAME ${target} COMMAND ${target})
        set_property(TEST ${target} APPEND PROPERTY ENVIRONMENT ${filter})
        return()
    endif()
    math(EXPR last "${ARG_SHARDS} - 1")
    foreach(index RANGE ${last})
        lumivor_add_test(NAME ${target}.${index} COMMAND ${target})
        set_property(TEST ${target}.${index} APPEND PROPERTY ENVIRONMENT
                     GTEST_TOTAL_SHARDS=${ARG_SHARDS} GTEST_SHARD_INDEX=${index} ${filter})
    endforeach()
endfunction()

# lumivor_add_test(NAME <name> COMMAND <command...> [WORKING_DIRECTORY <folder>])
#
# add_test with the one time limit every ctest entry has: a test that hangs
# fails by itself after a few minutes instead of holding the run until CI's
# limit. The slowest entries (sanitized shards, the end-to-end test) take
# under half of it on a machine of two cores. The command runs through
# testing/scratch-home.sh, with a home, XDG folders and runtime folder of its
# own, so that no test writes to the user's.
set(LUMIVOR_TEST_TIMEOUT 300)
set(LUMIVOR_TEST_HOME_WRAPPER ${PROJECT_SOURCE_DIR}/testing/scratch-home.sh)
function(lumivor_add_test)
    cmake_parse_arguments(ARG "" "NAME;WORKING_DIRECTORY" "COMMAND" ${ARGN})
    list(POP_FRONT ARG_COMMAND program)
    if(TARGET ${program})
        set(program $<TARGET_FILE:${program}>)
    endif()
    set(directory)
    if(ARG_WORKING_DIRECTORY)
        set(directory WORKING_DIRECTORY ${ARG_WORKING_DIRECTORY})
    endif()
    add_test(NAME ${ARG_NAME} COMMAND ${LUMIVOR_TEST_HOME_WRAPPER} ${program} ${ARG_COMMAND} ${directory})
    set_tests_properties(${ARG_NAME} PROPERTIES TIMEOUT ${LUMIVOR_TEST_TIMEOUT})
endfunction()
