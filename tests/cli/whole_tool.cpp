// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// lumiweft-export without its start: every command line goes to the tool proper, which the
// tests compare the start's own output with.
#include "cli/command_line.h"

extern "C" int LumiweftExportEngine(int argc, char **argv, const ExportCommandLine::TStandardInput *input);

int main(int argc, char **argv)
{
    return LumiweftExportEngine(argc, argv, nullptr);
}
