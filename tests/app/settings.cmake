# Loading and saving through the main window, the confirmation dialog and the colour schemes.
lumiweft_add_test(tst_settings SOURCES tst_settings.cpp LIBS lumiweft_app TIMEOUT 120)
