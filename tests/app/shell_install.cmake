# The files installed for the desktop (menu entry, AppStream description, icons).
lumiweft_add_test(tst_shell_install SOURCES tst_shell_install.cpp LIBS Qt6::Gui TIMEOUT 120)
