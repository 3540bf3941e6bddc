set(LUMVANE_BUNDLE ${PROJECT_BINARY_DIR}/Lumvane)
set(LUMVANE_INSTALLED_BUNDLE lib/Lumvane)
string(TOLOWER ${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR} architecture)
set(LUMVANE_RUNTIME_ARCHIVE ${LUMVANE_BUNDLE}/bin/lumvane-runtime-${architecture}.tar.gz)

set(LUMVANE_STD_HEADERS <algorithm> <array> <chrono> <filesystem> <functional> <map> <memory> <optional> <string>
    <unordered_map> <variant> <vector>)
set(LUMVANE_QT_HEADERS ${LUMVANE_STD_HEADERS} <QCoro/QCoroTask> <QDateTime> <QHash> <QJsonArray> <QJsonObject> <QMap>
    <QObject> <QPointer> <QProperty> <QRegularExpression> <QSet> <QStringList> <QTimer> <QUrl> <QUuid>)
set(LUMVANE_WIDGET_HEADERS ${LUMVANE_QT_HEADERS} <QAbstractButton> <QApplication> <QBoxLayout> <QDialog> <QKeyEvent>
    <QLineEdit> <QMenu> <QPainter> <QPainterPath> <QScrollArea> <QWidget>)

# Every source file beneath the folders, but for the programs' own main.cpp.
function(lumvane_sources result)
    list(TRANSFORM ARGN APPEND /*.cpp OUTPUT_VARIABLE patterns)
    file(GLOB_RECURSE files CONFIGURE_DEPENDS ${patterns})
    list(FILTER files EXCLUDE REGEX "/main\\.cpp$")
    set(${result} ${files} PARENT_SCOPE)
endfunction()

# A precompiled header holds its own path, so its bytes differ between checkouts. It holds only other people's
# headers, so ccache is given their names and versions to go by instead.
function(lumvane_precompile target)
    target_precompile_headers(${target} PRIVATE ${ARGN})
    set(stem ${CMAKE_CURRENT_BINARY_DIR}/CMakeFiles/${target}.dir/cmake_pch.hxx)
    set(identity "${ARGN} ${CMAKE_CXX_COMPILER_VERSION} ${Qt6_VERSION} ${QCoro6_VERSION} ${CMAKE_SYSTEM_PROCESSOR}")
    file(CONFIGURE OUTPUT ${stem}.pch.sum CONTENT "${identity}\n")
    set_source_files_properties(${stem}.cxx PROPERTIES COMPILE_DEFINITIONS LUMVANE_CHECKOUT=${checkout})
endfunction()
string(MD5 checkout ${PROJECT_BINARY_DIR})

# Few classes need moc. Those that do end their .cpp with #include "moc_Name.cpp" or "Name.moc".
function(lumvane_moc target)
    set_target_properties(${target} PROPERTIES AUTOMOC ON AUTOGEN_ORIGIN_DEPENDS OFF)
    # CMake 3.25 doesn't run it again for a file that is new to the target.
    file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp)
endfunction()

# lumvane_layer(name [LINKS targets...] [PRECOMPILE headers...]): the folder src/name as the target lumvane_name.
function(lumvane_layer name)
    cmake_parse_arguments(PARSE_ARGV 1 layer "" "" "LINKS;PRECOMPILE")
    lumvane_sources(sources ${name})
    add_library(lumvane_${name} STATIC ${sources})
    target_include_directories(lumvane_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(lumvane_${name} PUBLIC ${layer_LINKS})
    if(layer_PRECOMPILE)
        lumvane_precompile(lumvane_${name} ${layer_PRECOMPILE})
    endif()
    if("<QObject>" IN_LIST layer_PRECOMPILE)
        lumvane_moc(lumvane_${name})
    endif()
endfunction()

# lumvane_program(name main.cpp links...): a program of the relocatable folder. The target `programs` builds them all.
add_custom_target(programs)
function(lumvane_program name main)
    add_executable(${name} ${main})
    target_link_libraries(${name} PRIVATE ${ARGN})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${LUMVANE_BUNDLE}/bin)
    add_dependencies(programs ${name})
    install(TARGETS ${name} DESTINATION ${LUMVANE_INSTALLED_BUNDLE}/bin)
endfunction()
