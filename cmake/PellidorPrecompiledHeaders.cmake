# Precompiled headers (PELLIDOR_PRECOMPILED_HEADERS): every unity batch would otherwise parse the
# standard library, Qt and GoogleTest headers again, several seconds each time. A precompiled
# header serves only compilations with the flags it was made with, so there is one per set of
# flags: the model's (which the session and the fuzz replays share) and the windows' (which the
# replays that open windows share), each also sanitized, the model tests' and the window tests'.
# Only headers from outside the tree are in them: a change to the program's own headers never
# rebuilds one.
# The lists hold the headers most sources include; a source still includes what it uses.

set(PELLIDOR_PCH_MODEL_HEADERS
    <algorithm> <array> <cmath> <cstdint> <cstring> <deque> <functional> <limits> <memory>
    <optional> <span> <string> <string_view> <unordered_map> <utility> <variant> <vector>
    <QBuffer> <QByteArray> <QColor> <QCoreApplication> <QDateTime> <QDir> <QFile> <QFileInfo>
    <QFont> <QHash> <QImage> <QIODevice> <QList> <QPainter> <QSet> <QString> <QStringList>
    <QStringView> <QVariant>)
set(PELLIDOR_PCH_WINDOW_HEADERS
    <QAction> <QApplication> <QEvent> <QGuiApplication> <QKeyEvent> <QLabel> <QMenu> <QMenuBar>
    <QMouseEvent> <QPointer> <QProgressBar> <QPushButton> <QScreen> <QScrollBar> <QTimer> <QUrl>
    <QWidget>)
set(PELLIDOR_PCH_TEST_HEADERS <gtest/gtest.h> <initializer_list> <QRegularExpression> <QTemporaryDir>)
set(PELLIDOR_PCH_WINDOW_TEST_HEADERS <QClipboard> <QMessageBox> <QSignalSpy> <QTest>)

# The ccache of the shared build setup caches compilations that use a precompiled header only when
# told that the header's macros and time stamps are accounted for.
if(PELLIDOR_PRECOMPILED_HEADERS AND CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
    set(sloppiness pch_defines,time_macros)
    if(DEFINED ENV{CCACHE_SLOPPINESS})
        string(PREPEND sloppiness "$ENV{CCACHE_SLOPPINESS},")
    endif()
    set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env CCACHE_SLOPPINESS=${sloppiness}
        ${CMAKE_CXX_COMPILER_LAUNCHER})
endif()

# pellidor_precompile(<target> <header-set>...) : <target> makes and uses its own precompiled
# header of the named sets (MODEL, WINDOW, TEST, WINDOW_TEST).
function(pellidor_precompile target)
    if(NOT PELLIDOR_PRECOMPILED_HEADERS)
        return()
    endif()
    set(headers)
    foreach(set IN LISTS ARGN)
        list(APPEND headers ${PELLIDOR_PCH_${set}_HEADERS})
    endforeach()
    target_precompile_headers(${target} PRIVATE ${headers})
endfunction()

# pellidor_precompile_like(<target> <host>) : <target>, compiled with the same flags as <host>,
# uses <host>'s precompiled header. A mismatch shows as an invalid-header warning (an error in CI).
function(pellidor_precompile_like target host)
    if(NOT PELLIDOR_PRECOMPILED_HEADERS)
        return()
    endif()
    target_precompile_headers(${target} REUSE_FROM ${host})
endfunction()
