// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Characters as ICU finds them: the contexts that have gone wrong before, random mixtures of
// every kind of code point that makes clusters, the ASCII shortcut, texts fed to ICU in windows
// and cutting a text to whole characters.
#include "clusters.h"
#include "text/characters.h"

#include <QTest>

using namespace Qt::StringLiterals;
using clusters::CodePoints;
using clusters::IcuBounds;
using clusters::Split;

namespace {

#ifdef LUMIWEFT_SANITIZED
constexpr int kMixtures = 400;
#else
constexpr int kMixtures = 4000;
#endif
constexpr quint32 kSeed = 20261218;

bool CutsSurrogatePair(const QString &text, const std::vector<qsizetype> &bounds)
{
    for (const qsizetype at : bounds)
        if (at > 0 && at < text.size() && text[at - 1].isHighSurrogate() && text[at].isLowSurrogate())
            return true;
    return false;
}

} // namespace

class TstTextCharacters : public QObject {
    Q_OBJECT

private slots:
    void contexts_data()
    {
        QTest::addColumn<QStringList>("expected");
        for (const clusters::TContext &context : clusters::Contexts())
            QTest::newRow(qPrintable(context.Name)) << context.Characters;
    }
    void contexts()
    {
        QFETCH(QStringList, expected);
        const QString text = expected.join(QString());
        QCOMPARE(Split(text, IcuBounds(text)), expected); // the table says what ICU says
        QCOMPARE(Split(text, CharacterBounds(text)), expected);
        QCOMPARE(CharacterCount(text), expected.size());
    }

    // Random mixtures, split by the library, by a direct ICU walk and in small windows.
    void randomMixturesAgreeWithIcu()
    {
        QRandomGenerator random(kSeed);
        for (int n = 0; n < kMixtures; ++n) {
            const QString text = clusters::RandomMixture(random, 40, true);
            const std::vector<qsizetype> expected = IcuBounds(text);
            const QString what = u"mixture %1 of seed %2: %3"_s.arg(n).arg(kSeed).arg(CodePoints(text));
            const std::vector<qsizetype> bounds = CharacterBounds(text);
            QVERIFY2(bounds == expected, qPrintable(what));
            QVERIFY2(!CutsSurrogatePair(text, bounds), qPrintable(what));
            QVERIFY2(CharacterCount(text) == qsizetype(expected.size()) - 1, qPrintable(what));
            const auto window = static_cast<qsizetype>(2 + random.bounded(9));
            QVERIFY2(text_detail::CharacterBoundsInWindows(text, window) == expected,
                qPrintable(what + u" in windows of %1"_s.arg(window)));
            const auto limit
                = static_cast<qsizetype>(random.bounded(static_cast<quint32>(expected.size() + 1)));
            const qsizetype end = expected[static_cast<std::size_t>(
                std::min<qsizetype>(limit, qsizetype(expected.size()) - 1))];
            QVERIFY2(LeftCharacters(text, limit) == QStringView(text).first(end),
                qPrintable(what + u" cut to %1 characters"_s.arg(limit)));
        }
    }

    // Characters far longer than a window: the window widens until it holds one whole.
    void longCharactersInSmallWindows()
    {
        const QString marks = u"a"_s + QString(300, QChar(0x0301));
        const QString family = u"👨‍👩‍👧‍👦"_s;
        const QString flags = u"🇺🇸"_s.repeated(40) + u"🇬"_s;
        for (const QString &text :
            { marks, marks + u"b"_s + marks, family.repeated(20), flags, u"x"_s + flags }) {
            for (const qsizetype window : { 2, 3, 7, 64 })
                QVERIFY2(text_detail::CharacterBoundsInWindows(text, window) == IcuBounds(text),
                    qPrintable(u"%1 in windows of %2"_s.arg(CodePoints(text).left(80)).arg(window)));
        }
    }

    // The shortcut for text below U+0100 gives exactly ICU's boundaries, CR LF included.
    void latin1ShortcutAgreesWithIcu()
    {
        for (char16_t a = 0; a < 0x100; ++a) {
            for (char16_t b = 0; b < 0x100; ++b) {
                const QString text = QString(QChar(a)) + QChar(b) + QChar(a);
                if (CharacterBounds(text) != IcuBounds(text))
                    QFAIL(qPrintable(u"differs for %1"_s.arg(CodePoints(text))));
            }
        }
    }

    void leftCharacters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qsizetype>("limit");
        QTest::addColumn<QString>("expected");
        QTest::newRow("ASCII") << u"Lumiweft"_s << qsizetype(3) << u"Lum"_s;
        QTest::newRow("short enough") << u"Arial"_s << qsizetype(31) << u"Arial"_s;
        QTest::newRow("CR LF is one character") << u"a\r\nbc"_s << qsizetype(2) << u"a\r\n"_s;
        QTest::newRow("nothing") << u"abc"_s << qsizetype(0) << QString();
        QTest::newRow("a negative limit") << u"abc"_s << qsizetype(-1) << QString();
        QTest::newRow("a flag is never halved") << u"🇺🇸🇬🇧"_s << qsizetype(1) << u"🇺🇸"_s;
        QTest::newRow("skin tone kept") << u"ab👍🏽c"_s << qsizetype(3) << u"ab👍🏽"_s;
        QTest::newRow("ZWJ family kept whole")
            << u"x👨‍👩‍👧‍👦y"_s << qsizetype(2) << u"x👨‍👩‍👧‍👦"_s;
        QTest::newRow("31 accented letters of 62 code units")
            << u"e\u0301"_s.repeated(40) << qsizetype(31) << u"e\u0301"_s.repeated(31);
        QTest::newRow("31 code units would cut an emoji")
            << u"Font "_s + u"👍🏽"_s.repeated(10) << qsizetype(31)
            << u"Font "_s + u"👍🏽"_s.repeated(10);
    }
    void leftCharacters()
    {
        QFETCH(QString, text);
        QFETCH(qsizetype, limit);
        QFETCH(QString, expected);
        QCOMPARE(LeftCharacters(text, limit).toString(), expected);
    }
};

QTEST_GUILESS_MAIN(TstTextCharacters)
#include "tst_text_characters.moc"
