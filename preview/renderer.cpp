// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later

#include "preview/renderer.h"

#include "preview/qt_color.h"
#include "text/characters.h"
#include "text/visual_order.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QHash>
#include <QPainter>
#include <QRawFont>
#include <QStringView>
#include <QTextLayout>
#include <QtMath>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace {

// The widths of the distinct characters of one text, each measured once during one redraw.
// Measuring every character as a string of its own would take tens of milliseconds for a long
// text; a text has few distinct characters.
class TWidthTable {
public:
    explicit TWidthTable(const QFontMetrics &metrics)
        : FMetrics(metrics)
    {
        FAscii.fill(kUnknown);
    }

    int Width(QStringView character)
    {
        if (character.size() == 1 && character.front().unicode() < FAscii.size())
            return Ascii(character.front().unicode());
        if (character.isEmpty())
            return Other(character);
        // A character met lately, in its place by its first and last units and its length: no
        // hash of the whole and no look in the table (a long text repeats a few characters).
        TRecent &recent = FRecent[(character.front().unicode() * 7u + character.back().unicode() * 13u
                                      + static_cast<unsigned>(character.size()))
            % FRecent.size()];
        if (recent.Character.size() == character.size()
            && std::equal(character.begin(), character.end(), recent.Character.begin()))
            return recent.Width;
        const int width = Other(character);
        recent = { character, width };
        return width;
    }

    // The width of an ASCII character, by its code (below 128).
    int Ascii(char16_t unit)
    {
        const int width = FAscii[unit];
        return width != kUnknown ? width : MeasureAscii(unit);
    }

private:
    static constexpr int kUnknown = std::numeric_limits<int>::min();

    struct TRecent {
        QStringView Character; // empty in a place not used yet
        int Width = 0;
    };

    int Other(QStringView character)
    {
        const auto found = FOther.constFind(character);
        if (found != FOther.cend())
            return *found;
        const int width = Measure(character);
        FOther.insert(character, width);
        return width;
    }

    int Measure(QStringView character) const { return FMetrics.horizontalAdvance(character.toString()); }
    Q_DECL_COLD_FUNCTION int MeasureAscii(char16_t unit)
    {
        return FAscii[unit] = FMetrics.horizontalAdvance(QString(QChar(unit)));
    }

    const QFontMetrics &FMetrics;
    std::array<int, 128> FAscii;
    QHash<QStringView, int> FOther; // the views point into the text, which outlives the table
    std::array<TRecent, 256> FRecent {};
};

// Right-to-left and joined text: the line shaped by Qt's text layout in one colour, a piece at
// a time, so that every letter takes its joined form with its neighbours as context, and each
// character's glyphs then drawn alone in its colour at its place in ICU's visual order. A piece
// is a word (or a space) of one embedding level, cut after kPieceLimit characters: letters join
// only within a word, and shaping pieces keeps the work linear in the line's length. A glyph that
// several characters share (a ligature such as lam-alef) is split between them in equal parts,
// each part in its own character's colour.
constexpr qsizetype kShapedLimit = 1 << 16; // longer lines keep one glyph per character
constexpr qsizetype kPieceLimit = 256;

struct TShapedCharacter {
    QList<QGlyphRun> Runs; // positions in the piece's own layout
    qreal Ascent = 0; // of the piece's line
    qreal Left = 0; // where the character's part of its glyphs starts in the piece
    qreal Width = 0;
    bool Shared = false; // a part of a glyph that other characters share: drawn clipped
};

struct TShapedLine {
    std::vector<qsizetype> Order; // visual order, left to right
    std::vector<TShapedCharacter> Characters; // in logical order
    qreal Width = 0;
};

bool SameGlyphs(const QList<QGlyphRun> &a, const QList<QGlyphRun> &b)
{
    if (a.isEmpty() || a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i].glyphIndexes() != b[i].glyphIndexes() || a[i].positions() != b[i].positions())
            return false;
    return true;
}

// Shapes characters first..end - 1 of text, all of one level, and records their glyphs.
void ShapePiece(QStringView text, const std::vector<qsizetype> &bounds, qsizetype first, qsizetype end,
    bool rightToLeft, const QFont &font, QPaintDevice *device, std::vector<TShapedCharacter> &characters)
{
    const qsizetype from = bounds[static_cast<std::size_t>(first)];
    QTextLayout layout(
        text.sliced(from, bounds[static_cast<std::size_t>(end)] - from).toString(), font, device);
    QTextOption option;
    option.setTextDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid())
        line.setLineWidth(1e6);
    layout.endLayout();
    const qreal ascent = line.isValid() ? line.ascent() : 0;

    for (qsizetype k = first; k < end; ++k) {
        TShapedCharacter &character = characters[static_cast<std::size_t>(k)];
        const auto at = static_cast<std::size_t>(k);
        character.Runs = layout.glyphRuns(int(bounds[at] - from), int(bounds[at + 1] - bounds[at]));
        character.Ascent = ascent;
        qreal left = std::numeric_limits<qreal>::max();
        qreal right = std::numeric_limits<qreal>::lowest();
        for (const QGlyphRun &run : std::as_const(character.Runs)) {
            const QList<quint32> glyphs = run.glyphIndexes();
            const QList<QPointF> positions = run.positions();
            const QList<QPointF> advances = run.rawFont().advancesForGlyphIndexes(glyphs);
            for (qsizetype g = 0; g < glyphs.size() && g < positions.size() && g < advances.size(); ++g) {
                // Marks (no advance) sit over their letter: only the letters span the cell.
                if (advances[g].x() == 0)
                    continue;
                left = std::min(left, positions[g].x());
                right = std::max(right, positions[g].x() + advances[g].x());
            }
        }
        if (right >= left) {
            character.Left = left;
            character.Width = right - left;
        }
    }
    // Characters in a row that report the same glyphs share them: each takes an equal part, the
    // first on the right in right-to-left text.
    for (qsizetype start = first; start < end;) {
        qsizetype stop = start + 1;
        while (stop < end
            && SameGlyphs(characters[static_cast<std::size_t>(start)].Runs,
                characters[static_cast<std::size_t>(stop)].Runs))
            ++stop;
        if (stop - start > 1) {
            const qreal part = characters[static_cast<std::size_t>(start)].Width / qreal(stop - start);
            const qreal left = characters[static_cast<std::size_t>(start)].Left;
            for (qsizetype k = start; k < stop; ++k) {
                TShapedCharacter &character = characters[static_cast<std::size_t>(k)];
                const qsizetype index = rightToLeft ? stop - 1 - k : k - start;
                character.Left = left + part * qreal(index);
                character.Width = part;
                character.Shared = true;
            }
        }
        start = stop;
    }
}

TShapedLine ShapeLine(QStringView text, const std::vector<qsizetype> &bounds, std::vector<qsizetype> order,
    const std::vector<unsigned char> &levels, const QFont &font, QPaintDevice *device)
{
    TShapedLine line;
    line.Order = std::move(order);
    const qsizetype count = static_cast<qsizetype>(bounds.size()) - 1;
    line.Characters.resize(static_cast<std::size_t>(count));
    // A line repeats its words: each distinct piece is shaped once in a redraw.
    QHash<QString, std::vector<TShapedCharacter>> shapedPieces;
    const auto space = [&](qsizetype k) { return text[bounds[static_cast<std::size_t>(k)]].isSpace(); };
    const auto level = [&](qsizetype k) { return levels[static_cast<std::size_t>(k)]; };
    for (qsizetype first = 0; first < count;) {
        qsizetype end = first + 1;
        if (!space(first))
            while (end < count && end - first < kPieceLimit && level(end) == level(first) && !space(end))
                ++end;
        const bool rightToLeft = level(first) % 2 == 1;
        const qsizetype from = bounds[static_cast<std::size_t>(first)];
        const QString key = (rightToLeft ? u'R' : u'L')
            + text.sliced(from, bounds[static_cast<std::size_t>(end)] - from).toString();
        const auto found = shapedPieces.constFind(key);
        if (found != shapedPieces.cend()) {
            std::copy(found->begin(), found->end(), line.Characters.begin() + first);
        } else {
            ShapePiece(text, bounds, first, end, rightToLeft, font, device, line.Characters);
            shapedPieces.insert(key,
                std::vector<TShapedCharacter>(
                    line.Characters.begin() + first, line.Characters.begin() + end));
        }
        first = end;
    }
    for (const TShapedCharacter &character : line.Characters)
        line.Width += character.Width;
    return line;
}

// The widths of a text whose every code unit is a character of its own (as in most texts), looked
// up by the unit, into out; returns their sum.
std::int64_t UnitWidths(QStringView text, TWidthTable &table, int *out)
{
    const char16_t *units = text.utf16();
    const qsizetype count = text.size();
    std::int64_t sum = 0;
    for (qsizetype k = 0; k < count; ++k) {
        const char16_t unit = units[k];
        const int width = unit < 128 ? table.Ascii(unit) : table.Width(text.sliced(k, 1));
        out[k] = width;
        sum += width;
    }
    return sum;
}

} // namespace

QPoint PreviewStartPoint(
    int clientWidth, int clientHeight, int textWidth, int textHeight, int topDockHeight, int bottomDockHeight)
{
    return { clientWidth / 2 - textWidth / 2,
        clientHeight / 2 + topDockHeight / 2 - textHeight / 2 - bottomDockHeight / 2 };
}

namespace {

QImage ComposeColouredFrame(const TPreviewInputs &inputs)
{
    const int clientWidth = std::max(0, inputs.ClientWidth);
    const int clientHeight = std::max(0, inputs.ClientHeight);
    const int logicalWidth = std::max({ 1, inputs.OuterWidth, clientWidth });
    const int logicalHeight = std::max({ 1, inputs.OuterHeight, clientHeight });
    const qreal scale = inputs.DevicePixelRatio > 0 && std::isfinite(inputs.DevicePixelRatio)
        ? std::min<qreal>(inputs.DevicePixelRatio, 16)
        : 1;
    QImage frame = scale == 1
        ? QImage(logicalWidth, logicalHeight, QImage::Format_RGB32)
        : QImage(qCeil(logicalWidth * scale), qCeil(logicalHeight * scale), QImage::Format_RGB32);
    frame.setDevicePixelRatio(scale);
    const QColor background = ToQColor(inputs.Background);
    frame.fill(background);

    QPainter painter(&frame);
    // The background rectangle (-1, -1)-(CW + 1, CH + 1): its outline falls outside the client
    // rectangle, on column CW and row CH; everything inside holds the background.
    painter.fillRect(QRect(clientWidth, 0, 1, clientHeight + 1), Qt::black);
    painter.fillRect(QRect(0, clientHeight, clientWidth + 1, 1), Qt::black);

    const QStringView text = inputs.Text;
    if (text.isEmpty())
        return frame;

    std::vector<qsizetype> ownBounds;
    if (!inputs.Bounds)
        ownBounds = CharacterBounds(text);
    const std::vector<qsizetype> &bounds = inputs.Bounds ? *inputs.Bounds : ownBounds;
    const qsizetype count = static_cast<qsizetype>(bounds.size()) - 1;
    const auto character = [&](qsizetype k) {
        const auto at = static_cast<std::size_t>(k);
        return text.sliced(bounds[at], bounds[at + 1] - bounds[at]);
    };

    const QFontMetrics metrics(inputs.Font, &frame);
    TWidthTable table(metrics);
    // Underline and strike-out are drawn across each whole cell: Qt would draw them over the
    // glyph's fractional advance, leaving gaps between the cells of whole pixels.
    QFont glyphFont = inputs.Font;
    glyphFont.setUnderline(false);
    glyphFont.setStrikeOut(false);
    std::optional<TShapedLine> shaped;
    if (text.size() <= kShapedLimit && NeedsBidiLayout(text)) {
        // Right-to-left characters that stay in typed order and join nothing (a lone Hebrew
        // letter, Arabic-Indic digits among Latin) keep the per-character drawing.
        std::vector<unsigned char> levels;
        std::vector<qsizetype> order = VisualOrder(text, bounds, &levels);
        if (JoinsLetters(text) || !std::is_sorted(order.begin(), order.end()))
            shaped = ShapeLine(text, bounds, std::move(order), levels, glyphFont, &frame);
    }
    // Every character's width once, for the line's width and the walk to the visible part.
    std::vector<int> widths;
    std::int64_t textWidth = 0;
    if (shaped) {
        textWidth = qRound64(shaped->Width);
    } else if (count == text.size()) {
        widths.resize(static_cast<std::size_t>(count));
        textWidth = UnitWidths(text, table, widths.data());
    } else {
        widths.resize(static_cast<std::size_t>(count));
        for (qsizetype k = 0; k < count; ++k) {
            const int width = table.Width(character(k));
            widths[static_cast<std::size_t>(k)] = width;
            textWidth += width;
        }
    }
    const int textHeight = metrics.height();

    // The start point, as PreviewStartPoint computes it, with the line's width in 64 bits.
    std::int64_t x = clientWidth / 2 - textWidth / 2;
    const int y = clientHeight / 2 + inputs.TopDockHeight / 2 - textHeight / 2 - inputs.BottomDockHeight / 2;

    // A glyph may reach a little past its cell (italics, accents, negative bearings): characters
    // this close to the client rectangle are drawn too.
    const int reach = 2 * std::max(textHeight, 1);
    if (y + textHeight + reach <= 0 || y - reach >= clientHeight)
        return frame;

    const auto length
        = static_cast<std::int32_t>(std::min<qsizetype>(count, std::numeric_limits<std::int32_t>::max()));
    std::vector<TCharColor> ownSequence;
    if (!inputs.Sequence)
        ownSequence = BuildColorSequence(length, inputs.Color1, inputs.Color2, inputs.Color3, inputs.Color4,
            inputs.BlendType, inputs.Space);
    const std::vector<TCharColor> &sequence = inputs.Sequence ? *inputs.Sequence : ownSequence;
    const double backgroundLuminance = RelativeLuminance(inputs.Background);
    const bool marking = inputs.MarkBelow > 0;
    const QColor markColor = ContrastRatio(0, inputs.Background) >= ContrastRatio(0xFFFFFF, inputs.Background)
        ? QColor(Qt::black)
        : QColor(Qt::white);
    const auto lowContrast = [&](TColor color) {
        const double l = RelativeLuminance(color);
        const double ratio
            = (std::max(l, backgroundLuminance) + 0.05) / (std::min(l, backgroundLuminance) + 0.05);
        return ratio < inputs.MarkBelow;
    };

    painter.setFont(glyphFont);
    const int baseline = y + metrics.ascent();
    const int lineWidth = std::max(1, metrics.lineWidth());
    std::vector<int> lines; // tops of the decoration lines
    if (inputs.Font.underline())
        lines.push_back(baseline + metrics.underlinePos() - lineWidth / 2);
    if (inputs.Font.strikeOut())
        lines.push_back(baseline - metrics.strikeOutPos() - lineWidth / 2);
    if (shaped) {
        // Cells of fractional width, one after another in visual order; decorations and marks
        // on the whole pixels nearest to their edges.
        qreal at = qreal(x);
        for (const qsizetype k : shaped->Order) {
            const TShapedCharacter &shape = shaped->Characters[static_cast<std::size_t>(k)];
            const qreal cellLeft = at;
            at += shape.Width;
            if (cellLeft - reach >= clientWidth)
                break;
            if (at + reach <= 0 || static_cast<std::size_t>(k) >= sequence.size())
                continue;
            const QColor color = ToQColor(sequence[static_cast<std::size_t>(k)].Color);
            painter.setPen(color);
            if (shape.Shared)
                painter.setClipRect(QRectF(cellLeft, y - reach, shape.Width, textHeight + 2 * reach));
            // The piece's line top on a whole pixel, as Qt's own drawing of a line puts it.
            const qreal glyphTop = std::round(baseline - shape.Ascent);
            for (const QGlyphRun &run : shape.Runs)
                painter.drawGlyphRun(QPointF(cellLeft - shape.Left, glyphTop), run);
            if (shape.Shared)
                painter.setClipping(false);
            const int left = qRound(cellLeft);
            const int width = qRound(at) - left;
            for (const int top : lines)
                painter.fillRect(QRect(left, top, width, lineWidth), color);
            if (marking && lowContrast(sequence[static_cast<std::size_t>(k)].Color))
                painter.fillRect(QRect(left, y + textHeight, width, 2), markColor);
        }
        return frame;
    }
    // The characters wholly left of the client rectangle only move the line on: their entries
    // come first, one per position in order, and are passed over without a look at their colour.
    std::size_t from = 0;
    while (from < sequence.size() && static_cast<qsizetype>(from) < count
        && sequence[from].Position == static_cast<std::int32_t>(from + 1) && x + widths[from] + reach <= 0)
        x += widths[from++];
    for (auto entry = sequence.begin() + static_cast<std::ptrdiff_t>(from); entry != sequence.end();
         ++entry) {
        const qsizetype k = entry->Position - 1;
        if (k < 0 || k >= count)
            continue; // past the end of the text: the empty text, width 0
        const int width = widths[static_cast<std::size_t>(k)];
        if (x - reach >= clientWidth)
            break; // this character and all after it lie past the right edge
        if (x + width + reach > 0) {
            const int left = static_cast<int>(x);
            painter.fillRect(QRect(left, y, width, textHeight), background);
            const QColor color = ToQColor(entry->Color);
            painter.setPen(color);
            painter.drawText(QPoint(left, baseline), character(k).toString());
            for (const int top : lines)
                painter.fillRect(QRect(left, top, width, lineWidth), color);
            if (marking && lowContrast(entry->Color))
                painter.fillRect(QRect(left, y + textHeight, width, 2), markColor);
        }
        x += width;
    }
    return frame;
}

} // namespace

void PrepareFrameFont(const QFont &font)
{
    // The frame's resolution is that of any RGB32 image, whatever its size and ratio.
    const QImage device(1, 1, QImage::Format_RGB32);
    const QFontMetrics metrics(font, &device);
    static_cast<void>(metrics.height());
}

QImage ComposePreviewFrame(const TPreviewInputs &inputs)
{
    QImage frame = ComposeColouredFrame(inputs);
    SimulateColorVision(frame, inputs.Vision);
    return frame;
}

void SimulateColorVision(QImage &image, TColorVision vision)
{
    if (vision == TColorVision::Normal || image.isNull())
        return;
    if (image.format() != QImage::Format_RGB32)
        image = image.convertToFormat(QImage::Format_RGB32);
    // A frame has few distinct colours (the background, the characters' colours and their
    // anti-aliased edges): each is simulated once.
    QHash<QRgb, QRgb> seen;
    QRgb lastIn = 0;
    QRgb lastOut = 0;
    bool haveLast = false;
    for (int row = 0; row < image.height(); ++row) {
        auto *pixel = reinterpret_cast<QRgb *>(image.scanLine(row));
        for (int column = 0; column < image.width(); ++column) {
            const QRgb in = pixel[column];
            if (!haveLast || in != lastIn) {
                auto found = seen.constFind(in);
                if (found == seen.cend()) {
                    const TColor simulated
                        = SimulateColorVision(MakeColor(qRed(in), qGreen(in), qBlue(in)), vision);
                    found = seen.insert(in, ToQRgb(simulated));
                }
                lastIn = in;
                lastOut = *found;
                haveLast = true;
            }
            pixel[column] = lastOut;
        }
    }
}
