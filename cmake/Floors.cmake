add_compile_options(-Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Woverloaded-virtual -Wno-missing-field-initializers)
add_compile_definitions(QT_DISABLE_DEPRECATED_BEFORE=0x060400)

if(OMBRELIN_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_compile_definitions(_GLIBCXX_ASSERTIONS)
    add_link_options(-fsanitize=address,undefined $<$<CXX_COMPILER_ID:GNU>:-static-libasan>)
    # The runtime lies in the executable, and a module that is loaded later finds it there.
    set(CMAKE_ENABLE_EXPORTS ON)
endif()

# Makes the current folder of src/ a library. USES names the lower floors and the dependencies that it stands on.
function(ombrelin_floor name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "USES")
    file(GLOB sources CONFIGURE_DEPENDS *.cpp *.h)
    list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
    add_library(ombrelin_${name} STATIC ${sources})
    set_target_properties(ombrelin_${name} PROPERTIES AUTOMOC ON)
    # Its headers are seen as "${name}/..." through a folder that holds only them, so that a library reaches no
    # folder but its own and those that it uses.
    set(seen ${PROJECT_BINARY_DIR}/floors/${name})
    file(MAKE_DIRECTORY ${seen})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${seen}/${name} SYMBOLIC)
    target_include_directories(ombrelin_${name} PUBLIC ${seen})
    target_link_libraries(ombrelin_${name} PUBLIC ${arg_USES})
endfunction()
