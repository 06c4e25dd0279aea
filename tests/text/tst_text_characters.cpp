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

    // The split brought up to date after an edit must be the split of the new text. Edits of
    // random mixtures (insertions, deletions and replacements of random pieces at random places,
    // which join and cut clusters, pair regional indicators anew and cut surrogate pairs), then
    // every one-unit insertion and deletion in the contexts that have gone wrong before.
    void updatedBoundsAreTheNewSplit()
    {
        QRandomGenerator random(kSeed);
        const auto check = [](const QString &before, const QString &after, const QString &what) {
            std::vector<qsizetype> bounds = CharacterBounds(before);
            UpdateCharacterBounds(bounds, before, after);
            QVERIFY2(bounds == IcuBounds(after),
                qPrintable(what + u": "_s + CodePoints(before) + u" -> "_s + CodePoints(after)));
        };
        QString text = clusters::RandomMixture(random, 30, true);
        for (int n = 0; n < kMixtures; ++n) {
            const auto at = static_cast<qsizetype>(random.bounded(static_cast<quint32>(text.size() + 1)));
            const auto cut = std::min<qsizetype>(text.size() - at, random.bounded(4));
            QString after = text;
            after.replace(at, random.bounded(3) == 0 ? 0 : cut,
                clusters::RandomMixture(random, 2, true).left(random.bounded(4)));
            check(text, after, u"edit %1 of seed %2"_s.arg(n).arg(kSeed));
            text = after.size() > 200 ? clusters::RandomMixture(random, 30, true) : after;
        }
        const QString pieces[] = { u"a"_s, u"\u0301"_s, u"\u200D"_s, u"\U0001F1FA"_s, u"\r"_s, u"\n"_s,
            QString(QChar(0xD83D)), QString(QChar(0xDC4D)), u"\U0001F3FD"_s };
        for (const clusters::TContext &context : clusters::Contexts()) {
            const QString base = context.Characters.join(QString());
            for (qsizetype at = 0; at <= base.size(); ++at) {
                for (const QString &piece : pieces)
                    check(base, QString(base).insert(at, piece), context.Name + u" insert"_s);
                if (at < base.size())
                    check(base, QString(base).remove(at, 1), context.Name + u" delete"_s);
            }
        }
        // Bounds that are not those of the text before are split again from the start.
        std::vector<qsizetype> stale { 0, 1 };
        UpdateCharacterBounds(stale, u"abc", u"ab\u0301c");
        QCOMPARE(stale, IcuBounds(u"ab\u0301c"_s));
        // Unchanged texts and the empty text.
        std::vector<qsizetype> same = CharacterBounds(u"x\u0301y");
        UpdateCharacterBounds(same, u"x\u0301y", u"x\u0301y");
        QCOMPARE(same, IcuBounds(u"x\u0301y"_s));
        UpdateCharacterBounds(same, u"x\u0301y", u"");
        QCOMPARE(same, std::vector<qsizetype> { 0 });
    }

    // Bounds kept for editing grow in place while a long text is typed into, whether they were
    // split whole or brought up to date from nothing (as the window's copy of the split is): an
    // array moved at a keystroke costs a copy and fresh pages of all of it. Past the room, they
    // take room again and stay the split.
    void editableBoundsGrowInPlace()
    {
        const QString texts[] = { u"Welcome to the Lumiweft. "_s.repeated(400),
            u"e\u0301👍🏽 \U0001F1FA\U0001F1F8"_s.repeated(300) };
        for (const QString &base : texts) {
            std::vector<qsizetype> split = EditableCharacterBounds(base);
            std::vector<qsizetype> fromNothing { 0 };
            UpdateCharacterBounds(fromNothing, u"", base);
            for (std::vector<qsizetype> *kept : { &split, &fromNothing }) {
                std::vector<qsizetype> &bounds = *kept; // a copy would not keep the room
                QCOMPARE(bounds, CharacterBounds(base));
                const qsizetype *data = bounds.data();
                QString text = base;
                for (const QString &typed : { u"a"_s, u"\u0301"_s, u"👍"_s, u"🏽"_s, u"\U0001F1EC"_s }) {
                    const QString before = text;
                    text += typed.repeated(20);
                    UpdateCharacterBounds(bounds, before, text);
                }
                QCOMPARE(bounds, IcuBounds(text));
                QCOMPARE(bounds.data(), data);

                const QString before = text;
                text += u"x"_s.repeated(text.size());
                UpdateCharacterBounds(bounds, before, text);
                QCOMPARE(bounds, CharacterBounds(text));
                const std::size_t capacity = bounds.capacity();
                UpdateCharacterBounds(bounds, text, text + u'y');
                QCOMPARE(bounds.capacity(), capacity);
            }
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
