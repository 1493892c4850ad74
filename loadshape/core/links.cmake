# The load-shape zips are written and read through libzip.
find_package(PkgConfig REQUIRED)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
target_link_libraries(curvato_core PUBLIC PkgConfig::LIBZIP)
