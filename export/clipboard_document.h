// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The HTML clipboard document (version 0.9) that wraps the fragment, with byte offsets to the
// page and to the fragment.
#pragma once

#include "export/formats.h"

#include <QByteArray>
#include <QByteArrayView>

// The number in decimal, left-padded with "0" to six digits; seven or more digits in full.
// Offsets are never negative; a negative value is written in plain decimal.
QByteArray FormatOffset(qint64 value);

// The document without a terminating zero: a header of CR LF lines (Version, StartHTML 89,
// EndHTML, StartFragment 173, EndFragment), a small page and the fragment between the
// StartFragment / EndFragment comments. For a fragment of L <= 999,790 bytes the layout is
// fixed and the document is L + 209 bytes long. Past that, EndHTML needs seven digits or more;
// all four numbers are then written with that many digits (zero-padded), the header grows by
// four bytes per extra digit, and every offset still names the byte it points at.
QByteArray BuildClipboardDocument(QByteArrayView fragment);

// The document of an output, with the place of its fragment in it.
struct TClipboardDocument {
    QByteArray Document;
    qsizetype FragmentStart = 0; // StartFragment
    qsizetype FragmentLength = 0;
    QByteArrayView Fragment() const { return QByteArrayView(Document).sliced(FragmentStart, FragmentLength); }
};

// BuildClipboardDocument(BuildOutput(description, format)), with the output written in its place
// in the document: the fragment is never held a second time.
TClipboardDocument BuildClipboardDocument(const TOutputDescription &description, TOutputFormat format);

// The bytes of `bytes` from `from` on, sharing its memory instead of copying it (a QByteArray that
// starts inside another's block, as one does after its first bytes were removed); both keep the
// block alive, and whichever is changed first is copied then. The rest ends where `bytes` ends, so
// it keeps the terminating zero that QByteArray promises.
QByteArray SharedTail(const QByteArray &bytes, qsizetype from);

// The name of the clipboard format that carries the document.
inline constexpr char HtmlClipboardFormatName[] = "HTML Format";
