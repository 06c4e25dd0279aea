// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The HTML clipboard document: offset form, the fixed layout and offsets that name their bytes.
#include "export/clipboard_document.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A field stays -1 until its line has been read. No real offset is negative, so a missing or
// malformed line makes the comparisons in the tests fail instead of passing as 0.
struct Header {
    qint64 StartHtml = -1, EndHtml = -1, StartFragment = -1, EndFragment = -1;
};

// Reads the four offsets from the header lines, checking that each line is "Name:digits" CR LF.
Header ReadHeader(const QByteArray &document)
{
    Header header;
    // Splitting at LF leaves the CR at the end of each line, where it can be checked, and one
    // empty piece after the last LF, which the loop skips.
    const QList<QByteArray> lines = document.left(document.indexOf("<html>")).split('\n');
    for (const QByteArray &line : lines) {
        if (line.isEmpty())
            continue;
        const qsizetype colon = line.indexOf(':');
        const QByteArray name = line.left(colon);
        if (!line.endsWith('\r'))
            return {};
        bool ok = false;
        // The 2 takes off the colon and the CR. For "StartHTML:000089\r", 17 bytes with the colon
        // at 9, this reads the 17 - 9 - 2 = 6 digits from position 10. The default base is ten, so
        // the leading zeros do no harm and the value is 89.
        const qint64 value = line.mid(colon + 1, line.size() - colon - 2).toLongLong(&ok);
        // This comes before the test of ok because "0.9" is not a whole number and would otherwise
        // reject the header. The version line has still had its CR checked above.
        if (name == "Version")
            continue;
        if (!ok)
            return {};
        if (name == "StartHTML")
            header.StartHtml = value;
        else if (name == "EndHTML")
            header.EndHtml = value;
        else if (name == "StartFragment")
            header.StartFragment = value;
        else if (name == "EndFragment")
            header.EndFragment = value;
    }
    return header;
}

// The ends differ from the filling, so a fragment cut one byte too early or too late does not
// compare equal. At length 1 both assignments hit the same byte and '>' remains; at length 0 there
// is no byte to write, hence the condition.
QByteArray FragmentOfLength(qsizetype length)
{
    QByteArray fragment(length, 'x');
    if (length > 0) {
        fragment.front() = '<';
        fragment.back() = '>';
    }
    return fragment;
}

} // namespace

class TstClipboardDocument : public QObject {
    Q_OBJECT

private slots:
    void formatOffset_data()
    {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<QByteArray>("text");
        // Six digits is the least width, not a limit: shorter values get leading zeros and longer
        // ones are written in full, since a shortened number would point at the wrong byte.
        QTest::newRow("zero") << qint64(0) << QByteArray("000000");
        QTest::newRow("89") << qint64(89) << QByteArray("000089");
        QTest::newRow("173") << qint64(173) << QByteArray("000173");
        QTest::newRow("six digits") << qint64(999'999) << QByteArray("999999");
        QTest::newRow("seven digits in full") << qint64(1'000'000) << QByteArray("1000000");
        // This value does not fit in 32 bits, so it also shows that the number is not narrowed on
        // the way.
        QTest::newRow("many digits") << qint64(12'345'678'901) << QByteArray("12345678901");
    }
    void formatOffset()
    {
        QFETCH(qint64, value);
        QFETCH(QByteArray, text);
        QCOMPARE(FormatOffset(value), text);
    }

    void wholeDocument()
    {
        const QByteArray fragment = R"(<FONT COLOR="#00FF00">H</FONT><FONT COLOR="#0000FF">i</FONT>)";
        // The offsets below are worked out from this size. The header takes 89 bytes and the
        // opening HTML with its marker 84, so the fragment starts at 173 and ends at 173 + 60 =
        // 233; the closing 36 bytes bring the document to 269.
        QCOMPARE(fragment.size(), 60);
        QCOMPARE(BuildClipboardDocument(fragment),
            QByteArray("Version:0.9\r\n"
                       "StartHTML:000089\r\n"
                       "EndHTML:000269\r\n"
                       "StartFragment:000173\r\n"
                       "EndFragment:000233\r\n"
                       "<html>\r\n"
                       "<head>\r\n"
                       "<title>HTML Clipboard</title>\r\n"
                       "</head>\r\n"
                       "<body>\r\n"
                       "<!--StartFragment-->")
                + fragment + "<!--EndFragment-->\r\n</body>\r\n</html>");
    }

    void hundredByteFragment()
    {
        const QByteArray fragment = FragmentOfLength(100);
        const QByteArray document = BuildClipboardDocument(fragment);
        // Everything around the fragment takes 173 + 36 = 209 bytes, so 100 bytes of fragment give
        // 309, and the fragment ends at 273.
        QCOMPARE(document.size(), 309);
        QVERIFY(document.contains("\r\nEndHTML:000309\r\n"));
        QVERIFY(document.contains("\r\nEndFragment:000273\r\n"));
        QCOMPARE(document.at(173), '<');
        QCOMPARE(document.mid(173, 100), fragment);
        QVERIFY(!document.contains('\0'));
    }

    // For every size, each offset names the byte it says; up to the limit the layout is fixed.
    void offsetsNameTheirBytes_data()
    {
        QTest::addColumn<qsizetype>("length");
        QTest::newRow("empty") << qsizetype(0);
        QTest::newRow("one byte") << qsizetype(1);
        QTest::newRow("100 bytes") << qsizetype(100);
        // 99,791 + 209 is exactly 100,000, where EndHTML fills its six digits for the first time
        // and no padding is left.
        QTest::newRow("EndHTML reaches 100000") << qsizetype(99'791);
        // 999,790 + 209 = 999,999 is the last size that six digits can hold. One byte more makes
        // EndHTML a million, and the numbers have to widen.
        QTest::newRow("largest fixed layout") << qsizetype(999'790);
        QTest::newRow("first past the limit") << qsizetype(999'791);
        QTest::newRow("well past the limit") << qsizetype(3'000'000);
        // With seven digits the four numbers add four bytes to the header, so 213 bytes surround
        // the fragment: 9,999,786 + 213 = 9,999,999. One byte more needs eight digits, which
        // lengthens the header again.
        QTest::newRow("largest of seven digits") << qsizetype(9'999'786);
        QTest::newRow("first of eight digits") << qsizetype(9'999'787);
    }
    void offsetsNameTheirBytes()
    {
        QFETCH(qsizetype, length);
        const QByteArray fragment = FragmentOfLength(length);
        const QByteArray document = BuildClipboardDocument(fragment);
        const Header h = ReadHeader(document);

        QVERIFY(document.startsWith("Version:0.9\r\nStartHTML:"));
        // This comparison comes first among the offsets because a malformed header leaves -1 in
        // all of them; the test then stops here, before they are used to cut the document.
        QCOMPARE(h.EndHtml, document.size());
        QVERIFY(document.mid(h.StartHtml).startsWith("<html>\r\n<head>\r\n<title>HTML Clipboard</title>"));
        // The start marker is 20 bytes long and must end right where the fragment begins, with no
        // line break between them.
        QCOMPARE(document.mid(h.StartFragment - 20, 20), QByteArray("<!--StartFragment-->"));
        QCOMPARE(document.mid(h.StartFragment, h.EndFragment - h.StartFragment), fragment);
        QCOMPARE(document.mid(h.EndFragment), QByteArray("<!--EndFragment-->\r\n</body>\r\n</html>"));

        // The header text is rebuilt here from the length alone, without ReadHeader, so a mistake
        // in reading can't hide one in writing.
        if (length <= 999'790) {
            QCOMPARE(document.size(), length + 209);
            QCOMPARE(document.left(89),
                "Version:0.9\r\nStartHTML:000089\r\nEndHTML:" + FormatOffset(length + 209)
                    + "\r\nStartFragment:000173\r\nEndFragment:" + FormatOffset(length + 173) + "\r\n");
        } else {
            // All four numbers share the width that EndHTML needs.
            const int width = int(QByteArray::number(h.EndHtml).size());
            QVERIFY(document.contains(
                "\r\nStartHTML:" + QByteArray::number(h.StartHtml).rightJustified(width, '0') + "\r\n"));
            QVERIFY(document.contains(
                "\r\nEndFragment:" + QByteArray::number(h.EndFragment).rightJustified(width, '0') + "\r\n"));
            // The header without its digits is 65 bytes. Six digits give 65 + 24 = 89, seven give
            // 93 and eight give 97, so the width chosen moves the very offsets that are written
            // with it.
            QCOMPARE(h.StartHtml, 65 + 4 * width);
        }
    }

    // The document of an output written in place is the document of the output built alone, on
    // both sides of the limits where the numbers widen, and says where its fragment is.
    void writtenInPlace_data()
    {
        QTest::addColumn<qsizetype>("characters");
        QTest::addColumn<TOutputFormat>("format");
        QTest::addColumn<bool>("tag");
        QTest::newRow("empty text") << qsizetype(0) << TOutputFormat::Font << false;
        QTest::newRow("worked example") << qsizetype(2) << TOutputFormat::Font << false;
        QTest::newRow("largest fixed layout") << qsizetype(33'326) << TOutputFormat::Font << false;
        QTest::newRow("first past the limit") << qsizetype(33'327) << TOutputFormat::Font << false;
        QTest::newRow("eight digits") << qsizetype(333'327) << TOutputFormat::Font << false;
        QTest::newRow("span with the record") << qsizetype(40'000) << TOutputFormat::Span << true;
    }
    void writtenInPlace()
    {
        QFETCH(qsizetype, characters);
        QFETCH(TOutputFormat, format);
        QFETCH(bool, tag);
        TOutputOptions options;
        options.UseTag = tag;
        // The repeated piece is seven units long, and the extra repeat makes up for the division
        // rounding down. For 40,000 units, 5,715 repeats give 40,005, which left() then cuts; for
        // 0 one repeat is cut to nothing. The piece holds <, & and > so that escaping takes part.
        const TOutputDescription d
            = DescribeOutput(u"Hi <&> "_s.repeated(characters / 7 + 1).left(characters), options);
        const QByteArray fragment = BuildOutput(d, format);
        const TClipboardDocument document = BuildClipboardDocument(d, format);
        // The expected document takes the two-step way, building the output first and wrapping it
        // afterwards. Both ways start from the same description, so a difference can only come
        // from writing in place.
        QVERIFY(document.Document == BuildClipboardDocument(fragment));
        QVERIFY(document.Fragment() == fragment);
        // The start is kept as a number and also written in the header as text; the two must name
        // the same byte.
        QCOMPARE(document.FragmentStart, ReadHeader(document.Document).StartFragment);
    }

    // A tail shares the bytes it was cut from, keeps its terminating zero and outlives them; a
    // change to either leaves the other as it was.
    void sharedTail()
    {
        QByteArray whole("<meta>fragment");
        QByteArray tail = SharedTail(whole, 6);
        QCOMPARE(tail, QByteArray("fragment"));
        // Equal addresses prove that nothing was copied. constData() matters here: a writable
        // data() call would detach the array and give it bytes of its own.
        QCOMPARE(tail.constData(), whole.constData() + 6);
        QCOMPARE(tail.constData()[tail.size()], '\0');
        // Writing through the index makes the tail take its own copy first, which is why the whole
        // still has its small f two lines below.
        tail[0] = 'F';
        QCOMPARE(tail, QByteArray("Fragment"));
        QCOMPARE(whole, QByteArray("<meta>fragment"));
        // The array is both the source and the target, so the old bytes must stay alive until the
        // assignment is done.
        whole = SharedTail(whole, 0);
        QCOMPARE(whole, QByteArray("<meta>fragment"));

        QByteArray kept;
        {
            const QByteArray gone("<meta>the rest");
            // The source is gone at the end of this block, and the tail is read and appended to
            // only afterwards, so it has to keep the bytes alive by itself.
            kept = SharedTail(gone, 6);
        }
        kept.append(" and more");
        QCOMPARE(kept, QByteArray("the rest and more"));

        // Positions outside the array are allowed: past the end gives an empty array, and a
        // negative one gives the whole.
        QCOMPARE(SharedTail(whole, 99), QByteArray());
        QCOMPARE(SharedTail(whole, -1), whole);
        QCOMPARE(SharedTail(QByteArray(), 0), QByteArray());
    }
};

QTEST_GUILESS_MAIN(TstClipboardDocument)
#include "tst_clipboard_document.moc"
