// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The HTML clipboard document (version 0.9) that wraps the fragment, with byte offsets to the
// page and to the fragment.
#pragma once

#include <QByteArray>

// The number in decimal, left-padded with "0" to six digits; seven or more digits in full.
// Offsets are never negative; a negative value is written in plain decimal.
QByteArray FormatOffset(qint64 value);

// The document without a terminating zero: a header of CR LF lines (Version, StartHTML 89,
// EndHTML, StartFragment 173, EndFragment), a small page and the fragment between the
// StartFragment / EndFragment comments. For a fragment of L <= 999,790 bytes the layout is
// fixed and the document is L + 209 bytes long. Past that, EndHTML needs seven digits or more;
// all four numbers are then written with that many digits (zero-padded), the header grows by
// four bytes per extra digit, and every offset still names the byte it points at.
QByteArray BuildClipboardDocument(const QByteArray &fragment);

// The name of the clipboard format that carries the document.
inline constexpr char HtmlClipboardFormatName[] = "HTML Format";
