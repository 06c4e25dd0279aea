# SPDX-FileCopyrightText: 2026 Quillmere
# SPDX-License-Identifier: GPL-3.0-or-later
# The output format, merging and the length readout in the main window, headless.
lumiweft_add_test(tst_output SOURCES tst_output.cpp LIBS lumiweft_app TIMEOUT 120)
