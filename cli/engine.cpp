// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// lumiweft-export: the output of the "Copy to clipboard" command, on standard output.
//
// The same fragment (or, with --document, the same HTML clipboard document) that the program
// puts on the clipboard, for the same text, colours, blend type, font, output format and options.
// This is the whole tool, built as a module that the start (cli/main.cpp) loads for everything
// but what it writes itself; lumiweft-export-engine-only (tests) links it directly.

#include "cli/command_line.h"
#include "export/clipboard_document.h"
#include "export/decode.h"
#include "export/font_name.h"
#include "export/formats.h"
#include "export/html_fragment.h"
#include "gradient/color_hex.h"
#include "gradient/perception.h"
#include "text/characters.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <sys/stat.h>

#ifndef LUMIWEFT_VERSION
#define LUMIWEFT_VERSION "unknown"
#endif

namespace {

using namespace ExportCommandLine;

constexpr std::string_view kUsage
    = "Usage: lumiweft-export [--text TEXT] [--color1 C] [--color2 C] [--color3 C] [--color4 C]\n"
      "                       [--blend N] [--font-name NAME] [--font-size N] [--bold] [--italic]\n"
      "                       [--include-font] [--use-tag] [--document] [--space S]\n"
      "                       [--background C] [--min-contrast R] [--format NAME] [--merge]\n"
      "                       [--budget N] [--help] [--version]\n"
      "       lumiweft-export --decode [--json] [--text TEXT]\n"
      "\n"
      "Gives every character of the text its own colour and writes it to standard output in the\n"
      "chosen format, exactly as Lumiweft's \"Copy to clipboard\" command makes it: by default\n"
      "one FONT element per character.\n"
      "\n"
      "  --text TEXT       the text; without it, standard input is read whole and one final\n"
      "                    line break (LF or CR LF) is dropped. It must be UTF-8.\n"
      "  --color1 C ... --color4 C\n"
      "                    the four colours, as #RRGGBB (red first) or as the stored number of\n"
      "                    the colour (red in the low byte: 65280 is green). Defaults: 65280,\n"
      "                    12632256, 16711680, 12632256 (lime, silver, blue, silver).\n"
      "  --blend N         the blend type: a 32-bit integer, or one of two-color (0), fan-out (1),\n"
      "                    interleaved (2), fan-in (3), three-color (4). Default: 0.\n"
      "  --font-name NAME  the font face written by --include-font, at most 31 characters (a\n"
      "                    longer name is cut, as in the program). Default: Arial.\n"
      "  --font-size N     the font size in points written by --include-font. Default: 10.\n"
      "  --bold, --italic  the font style written by --include-font.\n"
      "  --include-font    wrap the elements in a FONT element with the face, size and style.\n"
      "  --use-tag         wrap everything in a LUMIWEFT tag that records the text and colours.\n"
      "  --document        write the HTML clipboard document (\"HTML Format\") that wraps the\n"
      "                    fragment, instead of the fragment alone (HTML formats only).\n"
      "  --space S         the space each step of a run is blended in: srgb (the default, the\n"
      "                    program's own arithmetic) or oklab (perceptual, as \"Blend in OKLab\").\n"
      "  --background C    the background colour the text will stand on, for --min-contrast.\n"
      "                    Default: 0 (black), as in the program.\n"
      "  --min-contrast R  check every character's WCAG 2.x contrast ratio against the\n"
      "                    background (R from 1 to 21; 4.5 is level AA for normal text, 3 for\n"
      "                    large text). Each run of characters below R is reported on standard\n"
      "                    error, with its positions and its lowest ratio, and the exit status is 3.\n"
      "                    The output is written all the same.\n"
      "  --format NAME     the output format (see Formats below). Default: font.\n"
      "  --merge           neighbouring characters of the same colour share one element or code;\n"
      "                    a space takes the colour of the characters before it.\n"
      "  --budget N        write nothing and fail (exit 3) when the output would be longer than N\n"
      "                    characters (code points).\n"
      "  --decode          read an output of any format back (from --text or standard input, as\n"
      "                    above) and write its plain text; anything that is not an output of ours\n"
      "                    is written back exactly as it came.\n"
      "  --json            with --decode: write the format, the text, every character with its\n"
      "                    colour and, where the output records them, the four colours and the\n"
      "                    blend type, as one line of JSON.\n"
      "  --help            show this help.\n"
      "  --version         show the version.\n"
      "\n"
      "An option's value may also follow an equals sign (--blend=fan-in). The text is taken as it\n"
      "stands (a leading U+FEFF too). Nothing is added to the output, not even a line break.\n"
      "\n"
      "Nothing in the text or the font name is escaped in the font format: with --use-tag the\n"
      "text, and with --include-font the font name, go into an attribute unchanged, as Lumiweft's\n"
      "own format has it, so a double quote in them ends the attribute and the rest becomes\n"
      "markup. For text from others use an escaped format (--format span, or any other below).\n"
      "\n"
      "Exit status: 0 on success; 1 when standard input or output fails or memory runs out; 2 for\n"
      "a bad option or value, or for text that is not valid UTF-8 (then nothing is written to\n"
      "standard output);\n"
      "3 when --min-contrast finds characters below the ratio, or when the output is longer than\n"
      "--budget (then nothing is written to standard output).\n";

// The Formats section of the help, from the table of formats.
std::string FormatsHelp()
{
    std::string help = "\nFormats (the font option applies to all; the tag option to the HTML ones):\n";
    for (const TFormatRow &row : OutputFormats()) {
        std::string name(row.Name);
        name.resize(std::max<std::size_t>(name.size() + 1, 14), ' ');
        help += "  " + name + std::string(row.Summary) + (row.Html ? " (HTML)" : "") + "\n";
    }
    help += "A css gradient runs Color 1 -> Color 3 (three-color: through Color 2); one gradient cannot\n"
            "alternate, so the alternating blend types show the run of their odd positions. ansi256\n"
            "takes the palette colour at the least squared distance in red, green and blue.\n";
    return help;
}

struct Options {
    std::optional<std::string_view> Text;
    TColor Colors[4] = { DefaultColors[0], DefaultColors[1], DefaultColors[2], DefaultColors[3] };
    TBlendType Blend = btTwoColor;
    std::string_view FontName = "Arial";
    int FontSize = 10;
    bool Bold = false;
    bool Italic = false;
    bool IncludeFont = false;
    bool UseTag = false;
    bool Document = false;
    TBlendSpace Space = TBlendSpace::Srgb;
    TColor Background = 0;
    std::optional<double> MinContrast;
    const TFormatRow *Format = &OutputFormats().front();
    bool Merge = false;
    std::optional<std::int64_t> Budget;
    bool Decode = false;
    bool Json = false;
};

const TFormatRow *ParseFormat(std::string_view value)
{
    if (const TFormatRow *row = FindOutputFormat(value))
        return row;
    throw UsageError { "--format: unknown format " + Quoted(value) + " (known: " + OutputFormatNames()
        + ")" };
}

std::string_view RequireUtf8(std::string_view what, std::string_view value)
{
    if (!QByteArrayView(value.data(), static_cast<qsizetype>(value.size())).isValidUtf8())
        throw UsageError { std::string(what) + " is not valid UTF-8" };
    return value;
}

enum class Outcome { Run, Help, Version };

Outcome ParseArguments(int argc, char **argv, Options &options)
{
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        std::optional<std::string_view> inlineValue;
        if (arg.starts_with("--")) {
            if (const auto eq = arg.find('='); eq != std::string_view::npos) {
                inlineValue = arg.substr(eq + 1);
                arg = arg.substr(0, eq);
            }
        }
        const auto flag = [&](bool &target) {
            if (inlineValue)
                throw UsageError { std::string(arg) + " takes no value" };
            target = true;
        };
        const auto value = [&]() -> std::string_view {
            if (inlineValue)
                return *inlineValue;
            if (i + 1 >= argc)
                throw UsageError { std::string(arg) + " needs a value" };
            return argv[++i];
        };

        if (arg == "--help") {
            bool unused = false;
            flag(unused);
            return Outcome::Help;
        } else if (arg == "--version") {
            bool unused = false;
            flag(unused);
            return Outcome::Version;
        } else if (arg == "--text") {
            options.Text = RequireUtf8("--text", value());
        } else if (arg.size() == 8 && arg.starts_with("--color") && arg[7] >= '1' && arg[7] <= '4') {
            options.Colors[arg[7] - '1'] = ParseColor(arg, value());
        } else if (arg == "--blend") {
            options.Blend = ParseBlend(value());
        } else if (arg == "--font-name") {
            options.FontName = RequireUtf8("--font-name", value());
        } else if (arg == "--font-size") {
            options.FontSize = ParseFontSize(value());
        } else if (arg == "--bold") {
            flag(options.Bold);
        } else if (arg == "--italic") {
            flag(options.Italic);
        } else if (arg == "--include-font") {
            flag(options.IncludeFont);
        } else if (arg == "--use-tag") {
            flag(options.UseTag);
        } else if (arg == "--document") {
            flag(options.Document);
        } else if (arg == "--space") {
            options.Space = ParseSpace(value());
        } else if (arg == "--background") {
            options.Background = ParseColor(arg, value());
        } else if (arg == "--min-contrast") {
            options.MinContrast = ParseRatio(value());
        } else if (arg == "--format") {
            options.Format = ParseFormat(value());
        } else if (arg == "--merge") {
            flag(options.Merge);
        } else if (arg == "--budget") {
            options.Budget = ParseBudget(value());
        } else if (arg == "--decode") {
            flag(options.Decode);
        } else if (arg == "--json") {
            flag(options.Json);
        } else if (arg.starts_with("-")) {
            throw UsageError { "unknown option " + Quoted(arg) + " (see --help)" };
        } else {
            throw UsageError { "unexpected argument " + Quoted(arg) + " (the text goes after --text)" };
        }
    }
    if (options.Json && !options.Decode)
        throw UsageError { "--json goes with --decode" };
    if (options.Document && !options.Format->Html)
        throw UsageError { "--document: the clipboard document holds HTML, and "
            + Quoted(options.Format->Name) + " is not an HTML format" };
    return Outcome::Run;
}

// The working memory per byte of text that the path the options choose needs at most, with a
// margin of one byte (measured with bench/cli/peak-memory.sh and /usr/bin/time -v on the worst
// texts of each path). Written as it is made, the output needs three: the bytes read and the text
// as UTF-16 while it is converted, then the text and its character offsets (32-bit, none for
// ASCII or Latin-1); colours are taken as they are written.
std::uint64_t WorkingBytesPerInputByte(const Options &options)
{
    if (options.Decode)
        // One string per character read back (74 bytes a byte for a long run of one colour), and
        // for --json one object per character besides.
        return options.Json ? 533 : 75;
    const TFormatRow &row = *options.Format;
    std::uint64_t bytes = 3;
    // Each time the wrappers write the text whole (the record, accessible's hidden copy, css), the
    // writer holds up to six bytes a unit of it before it hands them on.
    const int wholeTexts = (options.UseTag && row.Html ? 1 : 0)
        + (row.Format == TOutputFormat::Accessible || row.Format == TOutputFormat::Css ? 1 : 0);
    bytes += 6 * static_cast<std::uint64_t>(wholeTexts);
    if (options.Document) // the output held whole: 32 bytes a byte of ASCII in the font format
        bytes += static_cast<std::uint64_t>(row.BytesPerCharacter) + 6;
    if (options.MinContrast) // the colour sequence held whole, and at most a run for every other character
        bytes += 16;
    return bytes + 1;
}

// The most bytes of text that can be coloured in the memory this process may have: the smallest
// of the physical memory and the limits on its address space and data, over what the path needs a
// byte. Reading stops there, so that an endless input (/dev/zero) ends with a message rather than
// with the machine swapping or the kernel killing the process.
std::uint64_t LongestInput(const Options &options)
{
    return AvailableMemory() / WorkingBytesPerInputByte(options);
}

// Standard input: the stream itself, or what the start has read of it already.
class TInputSource {
public:
    explicit TInputSource(const TStandardInput *given)
        : FGiven(given)
    { }

    // The bytes there will be, when that is known beforehand (a regular file, the bytes handed
    // over); otherwise 0. Throws OutOfMemory when the start stopped reading at its own limit.
    std::uint64_t KnownSize() const
    {
        if (FGiven) {
            if (FGiven->TooLong)
                throw OutOfMemory {};
            return FGiven->Size;
        }
        struct stat file { };
        if (fstat(fileno(stdin), &file) == 0 && S_ISREG(file.st_mode) && file.st_size > 0)
            return static_cast<std::uint64_t>(file.st_size);
        return 0;
    }

    // Up to `size` bytes; fewer only at the end of the input or when reading fails.
    std::size_t Read(char *to, std::size_t size)
    {
        if (!FGiven)
            return std::fread(to, 1, size, stdin);
        const std::size_t got = std::min(size, FGiven->Size - FAt);
        if (got != 0)
            std::memcpy(to, FGiven->Data + FAt, got);
        FAt += got;
        return got;
    }

    // Whether reading failed, with errno set to the reason.
    bool Failed() const
    {
        if (!FGiven)
            return std::ferror(stdin) != 0;
        errno = FGiven->ReadError;
        return FGiven->ReadError != 0;
    }

private:
    const TStandardInput *FGiven;
    std::size_t FAt = 0;
};

// The whole of standard input (or what the start read of it); false when reading fails, with
// errno set to the reason. Throws OutOfMemory when it is longer than LongestInput(options).
bool ReadStandardInput(
    const Options &options, const TStandardInput *given, TPages &bytes, std::string_view &input)
{
    const std::uint64_t longest = LongestInput(options);
    const TStandardInput read = given ? *given : ReadWholeStandardInput(bytes, longest);
    if (read.TooLong || read.Size > longest)
        throw OutOfMemory {};
    input = std::string_view(read.Data, read.Size);
    errno = read.ReadError;
    return read.ReadError == 0;
}

// How many of the size bytes at p end where a UTF-8 sequence ends: a sequence that the last bytes
// begin but do not finish is left for the next piece. Bytes that are no UTF-8 at all count as
// finished (the check then fails on them).
std::size_t FinishedUtf8(const char *p, std::size_t size)
{
    for (std::size_t back = 1; back <= std::min<std::size_t>(size, 4); ++back) {
        const auto byte = static_cast<unsigned char>(p[size - back]);
        if ((byte & 0xC0) == 0x80)
            continue; // a continuation byte: its lead comes before it
        const std::size_t length = byte < 0x80 ? 1
            : byte >= 0xF0                     ? 4
            : byte >= 0xE0                     ? 3
            : byte >= 0xC0                     ? 2
                                               : 1;
        return length > back ? size - back : size;
    }
    return size;
}

// Standard input as the text to colour, one final line break (LF or CR LF) dropped. It is read a
// piece at a time, and each piece is checked as UTF-8 and converted as it comes, so that the
// bytes are never held whole beside the text (a piece is cut only between two sequences, where
// the check of the whole is the check of its pieces). False when reading fails; throws
// UsageError for text that is not UTF-8 (once all is read: a read error comes first) and
// OutOfMemory past LongestInput(options).
bool ReadStandardInputText(const Options &options, TInputSource &source, TPages &units, QString &text)
{
    constexpr std::size_t kPiece = 1 << 16;
    const std::uint64_t longest = LongestInput(options);
    // The units are decoded into pages of their own, which the text then refers to.
    constexpr std::size_t kSpare = 16; // units past the end, so that the last piece never regrows
    std::size_t reserved = kPiece;
    if (const std::uint64_t size = source.KnownSize(); size > 0) {
        // A file: as many units as it has bytes at most, not a buffer that doubles past it.
        if (size > longest)
            throw OutOfMemory {};
        reserved = static_cast<std::size_t>(size);
    }
    units.Reserve((reserved + kSpare) * sizeof(QChar));
    const auto unitsAt = [&units] { return reinterpret_cast<QChar *>(units.Data()); };
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    std::vector<char> piece(kPiece + 4);
    std::size_t carried = 0; // the start of a sequence that the piece before did not finish
    std::uint64_t total = 0;
    qsizetype used = 0;
    bool valid = true;
    for (;;) {
        const std::size_t got = source.Read(piece.data() + carried, kPiece);
        total += got;
        if (total > longest)
            throw OutOfMemory {};
        const bool end = got < kPiece;
        const std::size_t size = carried + got;
        const std::size_t finished = end ? size : FinishedUtf8(piece.data(), size);
        const QByteArrayView bytes(piece.data(), static_cast<qsizetype>(finished));
        valid = valid && bytes.isValidUtf8();
        if (valid) {
            const auto needed = static_cast<std::size_t>(used + decoder.requiredSpace(bytes.size()));
            const std::size_t room = units.Capacity() / sizeof(QChar);
            if (room < needed)
                units.Reserve(std::max(needed, 2 * room) * sizeof(QChar));
            used = decoder.appendToBuffer(unitsAt() + used, bytes) - unitsAt();
        }
        carried = size - finished;
        std::memmove(piece.data(), piece.data() + finished, carried);
        if (end)
            break;
    }
    if (source.Failed())
        return false;
    if (!valid)
        throw UsageError { "standard input is not valid UTF-8" };
    const QChar *begin = unitsAt();
    if (used >= 2 && begin[used - 2] == u'\r' && begin[used - 1] == u'\n')
        used -= 2;
    else if (used >= 1 && begin[used - 1] == u'\n')
        used -= 1;
    text = QString::fromRawData(begin, used);
    return true;
}

bool WriteAll(std::string_view bytes)
{
    return std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size() && std::fflush(stdout) == 0;
}

// The help or the version: exit 0, or 1 with the reason when standard output fails.
int Reply(std::string_view text)
{
    return WriteAll(text) ? 0 : ComplainOfOutput();
}

// The text as it stands: a leading U+FEFF is a character of the text, as it is in the text box
// (QString::fromUtf8 would drop it as a byte-order mark).
QString FromUtf8(std::string_view bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

std::string HexOf(TColor color)
{
    const auto hex = HexDigits(color);
    std::string text(1, '#');
    text.append(hex.data(), hex.size());
    return text;
}

// A ratio to two decimals, cut rather than rounded: 4.4999 is never shown as 4.50.
std::string RatioOf(double ratio)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f:1", std::floor(ratio * 100) / 100);
    return text;
}

// One line on stderr per run of characters whose contrast is below the minimum; false when
// there is any.
bool CheckMinimumContrast(const Options &options, const QString &text)
{
    const auto length = static_cast<std::int32_t>(
        std::min<qsizetype>(CharacterCount(text), std::numeric_limits<std::int32_t>::max()));
    const TContrastReport report
        = CheckContrast(BuildColorSequence(length, options.Colors[0], options.Colors[1], options.Colors[2],
                            options.Colors[3], options.Blend, options.Space),
            length, options.Background, *options.MinContrast);
    char minimum[32];
    std::snprintf(minimum, sizeof minimum, "%g:1", *options.MinContrast);
    for (const TContrastRun &run : report.Runs) {
        const std::string where = run.First == run.Last
            ? "character " + std::to_string(run.First)
            : "characters " + std::to_string(run.First) + "-" + std::to_string(run.Last);
        Complain(where + " below " + minimum + " against " + HexOf(options.Background) + " (lowest "
            + RatioOf(run.Worst) + ")");
    }
    return report.Runs.empty();
}

// Writes the output and gives the exit status: 0, 1 when standard output fails, 3 (and nothing
// written) when the output is longer than the budget.
int Export(const Options &options, const QString &text)
{
    constexpr int kOverBudget = 3;
    TOutputOptions output;
    std::copy(std::begin(options.Colors), std::end(options.Colors), output.Colors);
    output.Blend = options.Blend;
    output.Space = options.Space;
    output.FontName = LimitedFontName(FromUtf8(options.FontName));
    output.FontSize = options.FontSize;
    output.Bold = options.Bold;
    output.Italic = options.Italic;
    output.IncludeFont = options.IncludeFont;
    output.UseTag = options.UseTag;
    output.Merge = options.Merge;
    bool written = true;
    const TOutputDescription description = DescribeOutput(text, output, options.Format->ReadsCharacters);
    const auto overBudget = [&](const TOutputLength &length) {
        if (!options.Budget || length.CodePoints <= *options.Budget)
            return false;
        Complain("the output is " + std::to_string(length.CodePoints)
            + " characters long, over the budget of " + std::to_string(*options.Budget));
        return true;
    };
    if (options.Document) {
        const QByteArray document = BuildClipboardDocument(description, options.Format->Format).Document;
        if (overBudget(MeasureText(document)))
            return kOverBudget;
        written = WriteAll(std::string_view(document.constData(), static_cast<std::size_t>(document.size())));
    } else {
        // Measured first when there is a budget, then written as it is built: a long output is
        // never held whole.
        if (options.Budget && overBudget(MeasureOutput(description, options.Format->Format)))
            return kOverBudget;
        WriteOutput(description, options.Format->Format, [&written](QByteArrayView piece) {
            const auto bytes = static_cast<std::size_t>(piece.size());
            written = written && std::fwrite(piece.data(), 1, bytes, stdout) == bytes;
        });
        written = written && std::fflush(stdout) == 0;
    }
    return written ? 0 : ComplainOfOutput();
}

QString HexText(TColor color)
{
    return QStringLiteral("#") + QString::fromLatin1(ColorToHex(color));
}

// --decode: the plain text, or with --json everything the output says.
int Decode(const Options &options, std::string_view input)
{
    const auto decode = [](std::string_view bytes) {
        return DecodeOutput(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    };
    // From standard input, one final line break is dropped, as for the text to colour; what is not
    // an output of ours is written back exactly as it came.
    std::string_view trimmed = input;
    if (!options.Text) {
        if (trimmed.ends_with("\r\n"))
            trimmed.remove_suffix(2);
        else if (trimmed.ends_with('\n'))
            trimmed.remove_suffix(1);
    }
    TDecodedOutput decoded = decode(trimmed);
    if (!decoded.Format)
        decoded.Text = FromUtf8(input);
    QByteArray out;
    if (!options.Json) {
        out = decoded.Format ? decoded.Text.toUtf8()
                             : QByteArray(input.data(), static_cast<qsizetype>(input.size()));
    } else {
        QJsonObject root;
        root.insert(u"format"_qs,
            decoded.Format ? QJsonValue(QString::fromLatin1(FormatRow(*decoded.Format).Name.data(),
                static_cast<qsizetype>(FormatRow(*decoded.Format).Name.size())))
                           : QJsonValue(QJsonValue::Null));
        root.insert(u"text"_qs, decoded.Text);
        QJsonArray characters;
        for (const TDecodedCharacter &character : decoded.Characters)
            characters.append(
                QJsonObject { { u"text"_qs, character.Text }, { u"color"_qs, HexText(character.Color) } });
        root.insert(u"characters"_qs, characters);
        if (decoded.Record) {
            QJsonArray colors;
            for (const TColor color : decoded.Record->Colors)
                colors.append(HexText(color));
            root.insert(u"record"_qs,
                QJsonObject { { u"text"_qs, decoded.Record->Text }, { u"colors"_qs, colors },
                    { u"blend"_qs, decoded.Record->Blend } });
        }
        out = QJsonDocument(root).toJson(QJsonDocument::Compact) + '\n';
    }
    return WriteAll(std::string_view(out.constData(), static_cast<std::size_t>(out.size())))
        ? 0
        : ComplainOfOutput();
}

int Run(int argc, char **argv, const TStandardInput *given)
{
    Options options;
    TPages bytes; // standard input for --decode, which `input` refers to
    std::string_view input;
    TPages units; // standard input's text, which `text` refers to
    QString text;
    try {
        switch (ParseArguments(argc, argv, options)) {
        case Outcome::Help:
            return Reply(std::string(kUsage) + FormatsHelp());
        case Outcome::Version:
            return Reply(std::string(kProgram) + " " + LUMIWEFT_VERSION + "\n");
        case Outcome::Run:
            break;
        }
        if (!options.Text) {
            TInputSource source(given);
            const bool read = options.Decode ? ReadStandardInput(options, given, bytes, input)
                                             : ReadStandardInputText(options, source, units, text);
            if (!read) {
                Complain(std::string("cannot read standard input: ") + std::strerror(errno));
                return 1;
            }
            if (options.Decode)
                return Decode(options, RequireUtf8("standard input", input));
        }
    } catch (const UsageError &error) {
        Complain(error.Message());
        return 2;
    }

    if (options.Decode)
        return Decode(options, *options.Text);
    if (options.Text)
        text = FromUtf8(*options.Text);
    options.Text.reset();
    if (const int status = Export(options, text); status != 0)
        return status;
    if (options.MinContrast && !CheckMinimumContrast(options, text))
        return 3;
    return 0;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int LumiweftExportEngine(
    int argc, char **argv, const TStandardInput *input)
{
    static_assert(std::is_same_v<decltype(&LumiweftExportEngine), TEngineEntry>);
    try {
        return Run(argc, argv, input);
    } catch (const std::bad_alloc &) {
        Complain(kOutOfMemory); // nothing more is allocated
    } catch (const OutOfMemory &error) {
        Complain(error.Message());
    }
    return 1;
}
