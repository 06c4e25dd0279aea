# The preview and the blend-type selector on the main window, headless.
lumiweft_add_test(tst_app_preview SOURCES tst_preview.cpp LIBS lumiweft_app TIMEOUT 120)
