# The dockable toolbar on a bare main window, headless.
lumiweft_add_test(tst_toolbar SOURCES tst_toolbar.cpp LIBS lumiweft_app)
