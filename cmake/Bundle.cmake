# The program finds "Resources" two folders up from its executable, in the build tree and once installed.
if(APPLE)
    set(BUNDLE_CONTENTS Ombrelin.app/Contents)
    set(BUNDLE_EXECUTABLES ${BUNDLE_CONTENTS}/MacOS)
    set(BUNDLE_MODULES ${BUNDLE_CONTENTS}/Frameworks)
else()
    set(BUNDLE_CONTENTS lib/ombrelin)
    set(BUNDLE_EXECUTABLES ${BUNDLE_CONTENTS}/bin)
    set(BUNDLE_MODULES ${BUNDLE_CONTENTS}/lib)
endif()
set(BUNDLE_RESOURCES ${BUNDLE_CONTENTS}/Resources)
set(BUNDLE_ROOT ${PROJECT_BINARY_DIR}/bundle)
# The modules that the programs load when first needed are opened by their whole path, so no run path names them.
# What a run path still holds are the folders outside the system's of the libraries that a program links, the same
# in the build tree and once installed: a run path that the installation rewrites is padded by CMake with an empty
# entry, which the loader takes for the current folder.
set(CMAKE_BUILD_WITH_INSTALL_RPATH ON)
set(CMAKE_INSTALL_RPATH_USE_LINK_PATH ON)
