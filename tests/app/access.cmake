# SPDX-FileCopyrightText: 2026 Quillmere
# SPDX-License-Identifier: GPL-3.0-or-later
# Blending in OKLab, the contrast readout and marks, the colour-vision preview and keyboard and
# screen-reader access of the main window, headless.
lumiweft_add_test(tst_access SOURCES tst_access.cpp LIBS lumiweft_app TIMEOUT 120)
