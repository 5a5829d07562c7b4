# The program finds "Resources" two folders up from its executable, in the build tree and once installed.
if(APPLE)
    set(BUNDLE_CONTENTS Ombrelin.app/Contents)
    set(BUNDLE_EXECUTABLES ${BUNDLE_CONTENTS}/MacOS)
    set(BUNDLE_MODULES ${BUNDLE_CONTENTS}/Frameworks)
    set(module_path_of_executable @executable_path/../Frameworks)
else()
    set(BUNDLE_CONTENTS lib/ombrelin)
    set(BUNDLE_EXECUTABLES ${BUNDLE_CONTENTS}/bin)
    set(BUNDLE_MODULES ${BUNDLE_CONTENTS}/lib)
    set(module_path_of_executable $ORIGIN/../lib)
endif()
set(BUNDLE_RESOURCES ${BUNDLE_CONTENTS}/Resources)
set(BUNDLE_ROOT ${PROJECT_BINARY_DIR}/bundle)
# Where the programs look for the modules that they load when first needed: in the build tree, any program finds
# those of the build's bundle, and the installed program those of its own.
set(CMAKE_BUILD_RPATH ${BUNDLE_ROOT}/${BUNDLE_MODULES})
set(CMAKE_INSTALL_RPATH ${module_path_of_executable})
