# The program's window, its menu, options and dialogs, headless.
lumiweft_add_test(tst_shell SOURCES tst_shell.cpp shell_support.h LIBS lumiweft_app TIMEOUT 120)
lumiweft_add_test(tst_menus SOURCES tst_menus.cpp shell_support.h LIBS lumiweft_app TIMEOUT 120)
