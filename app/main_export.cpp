// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/main_form.h"

#include "export/clipboard_document.h"
#include "export/formats.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>

// Builds the texts first, then replaces the whole clipboard in one step. Success shows nothing
// and a clipboard that refuses is not reported. An HTML format goes on as plain text and as HTML;
// any other as plain text alone.
void TfmMain::PutCodeOnClipboard()
{
    const QByteArray fragment = BuildOutput(DescribeCurrentOutput(), FOutputFormat);

    auto *mime = new QMimeData;
    // setData, not setText: the formats are exactly these, with no terminating zero.
    mime->setData(QStringLiteral("text/plain"), fragment);
    if (!FormatRow(FOutputFormat).Html) {
        QGuiApplication::clipboard()->setMimeData(mime, QClipboard::Clipboard);
        return;
    }
    const QByteArray document = BuildClipboardDocument(fragment);
#ifdef Q_OS_WIN
    mime->setData(QStringLiteral("application/x-qt-windows-mime;value=\"HTML Format\""), document);
#else
    mime->setData(QString::fromLatin1(HtmlClipboardFormatName), document);
    mime->setData(QStringLiteral("text/html"), QByteArrayLiteral("<meta charset=\"utf-8\">") + fragment);
#endif
    QGuiApplication::clipboard()->setMimeData(mime, QClipboard::Clipboard);
}
