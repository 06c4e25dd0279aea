#include "app/main_form.h"

#include "export/clipboard_document.h"
#include "export/html_fragment.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>

// Builds both texts first, then replaces the whole clipboard in one step. Success shows nothing
// and a clipboard that refuses is not reported.
void TfmMain::PutCodeOnClipboard()
{
    const QFont &font = Font();
    const QByteArray fragment
        = BuildHtmlFragment(edMain->text(), FColor1, FColor2, FColor3, FColor4, FBlendType, font.family(),
            font.pointSize(), font.bold(), font.italic(), FIncludeFont, FUseTag, FBlendSpace);
    const QByteArray document = BuildClipboardDocument(fragment);

    auto *mime = new QMimeData;
    // setData, not setText: the formats are exactly these, with no terminating zero.
    mime->setData(QStringLiteral("text/plain"), fragment);
#ifdef Q_OS_WIN
    mime->setData(QStringLiteral("application/x-qt-windows-mime;value=\"HTML Format\""), document);
#else
    mime->setData(QString::fromLatin1(HtmlClipboardFormatName), document);
    mime->setData(QStringLiteral("text/html"), QByteArrayLiteral("<meta charset=\"utf-8\">") + fragment);
#endif
    QGuiApplication::clipboard()->setMimeData(mime, QClipboard::Clipboard);
}
