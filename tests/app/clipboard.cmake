# Copy to clipboard, headless: the formats placed on the clipboard and their bytes.
lumiweft_add_test(tst_clipboard SOURCES tst_clipboard.cpp LIBS lumiweft_app TIMEOUT 120)
add_dependencies(tst_clipboard lumiweft-export)
