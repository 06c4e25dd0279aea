// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// What a character is lives in the text library; this header stays for the export's own users.
#pragma once

#include "text/characters.h"
