# Compiler settings every target of the project shares.
add_library(rovez_common INTERFACE)
target_compile_features(rovez_common INTERFACE cxx_std_20)
target_compile_options(rovez_common INTERFACE -Wall -Wextra -Wno-unused-parameter)
target_compile_definitions(rovez_common INTERFACE
    QT_USE_QSTRINGBUILDER
    QT_NO_CAST_TO_ASCII
    QT_NO_URL_CAST_FROM_STRING
    QT_DISABLE_DEPRECATED_BEFORE=0x060000)
