// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Fontconfig's configuration, read beside the start of the application object.
//
// The first text the window measures waits for fontconfig's configuration: the desktop's font
// rules (dozens of XML files) and the lists of the installed fonts. Reading it takes about as
// long as the application object takes to connect to the window system, and neither needs the
// other, so TFontConfigLoad reads it on a thread of its own meanwhile; Qt's font database then
// finds it read. It is the configuration Qt would read itself, from the same environment, and
// where no thread can be started Qt reads it when first needed, as it always has.
//
// Measured against an empty QMainWindow in the same run (start to the first painted frame,
// medians of 41 runs on one X server, with 411 Noto faces installed): the read on its own thread
// takes 2 to 5 ms (0.03x to 0.07x of the empty window's time) off the start; the two threads
// slow each other down, so it gains less than the read itself takes.
#pragma once

#include <thread>

class TFontConfigLoad {
public:
    // Starts the read. Call it at the start of main, before the application object.
    TFontConfigLoad();
    // Waits for the read to end.
    ~TFontConfigLoad();
    TFontConfigLoad(const TFontConfigLoad &) = delete;
    TFontConfigLoad &operator=(const TFontConfigLoad &) = delete;

    // Returns once the configuration is read. Call it before anything measures or draws text,
    // so that Qt does not start a second read of its own beside this one.
    void Wait();

private:
    std::thread FReader;
};

// Where the platform's default font is one of the generic families Qt names after fontconfig's
// ("Sans Serif", "Serif", "Monospace", as a desktop without a theme of its own gives it), the
// application's font names the family of the face fontconfig matches to it instead. It is the
// face Qt would draw with, but Qt finds it by sorting every installed face by its likeness to the
// generic name (about 6 million instructions at the start with 411 faces installed) where one
// match takes a third of that. Size, weight and the rest stay as the platform gave them; any
// other family is left alone. Call it once the configuration is read, before anything measures
// text.
void NameDefaultFontsFace();
