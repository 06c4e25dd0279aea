// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/main_form.h"

#include "app/text_box.h"
#include "export/clipboard_document.h"
#include "export/formats.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <cstring>
#include <memory>

// Builds the texts first, then replaces the whole clipboard in one step. Success shows nothing
// and a clipboard that refuses is not reported. An HTML format goes on as plain text and as HTML;
// any other as plain text alone.
//
// The output is written once, into the clipboard document, and copied once, behind text/html's
// charset declaration; the plain text shares text/html's bytes. Every format is a QByteArray given
// to setData, not setText, so that the formats are exactly these bytes, with no terminating zero,
// and the clipboard hands them out as they are, without converting them again.
void TfmMain::PutCodeOnClipboard()
{
    const TOutputDescription description = DescribeCurrentOutput();
    auto mime = std::make_unique<QMimeData>(); // not leaked when memory runs out on the way
    if (!FormatRow(FOutputFormat).Html) {
        mime->setData(QStringLiteral("text/plain"), BuildOutput(description, FOutputFormat));
        QGuiApplication::clipboard()->setMimeData(mime.release(), QClipboard::Clipboard);
        return;
    }
    const TClipboardDocument document = BuildClipboardDocument(description, FOutputFormat);
    const QByteArrayView fragment = document.Fragment();
#ifdef Q_OS_WIN
    mime->setData(QStringLiteral("text/plain"), fragment.toByteArray());
    mime->setData(QStringLiteral("application/x-qt-windows-mime;value=\"HTML Format\""), document.Document);
#else
    constexpr QByteArrayView kCharset = "<meta charset=\"utf-8\">";
    QByteArray html(kCharset.size() + fragment.size(), Qt::Uninitialized);
    std::memcpy(html.data(), kCharset.data(), static_cast<std::size_t>(kCharset.size()));
    std::memcpy(html.data() + kCharset.size(), fragment.data(), static_cast<std::size_t>(fragment.size()));
    mime->setData(QStringLiteral("text/plain"), SharedTail(html, kCharset.size()));
    mime->setData(QString::fromLatin1(HtmlClipboardFormatName), document.Document);
    mime->setData(QStringLiteral("text/html"), html);
#endif
    QGuiApplication::clipboard()->setMimeData(mime.release(), QClipboard::Clipboard);
}
