// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// lumiweft-export's start. The tool proper (cli/engine.cpp) needs Qt, and loading Qt and ICU
// costs a process a few milliseconds before it does anything: about as long as writing a
// megabyte. The css format needs none of it (one element around the text, escaped byte by
// byte), so the start writes that format itself when the command line asks for nothing else, and
// loads the tool proper, a module installed beside the program's libraries, for everything else,
// with the command line untouched. What the start writes is byte for byte what the tool proper
// writes for the same command line and input (tests/cli compares them).

#include "cli/command_line.h"
#include "export/css/css_gradient.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include <dlfcn.h>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <unistd.h>

#ifndef LUMIWEFT_ENGINE_PATH
#error "LUMIWEFT_ENGINE_PATH: the module's path from the program's folder"
#endif

namespace {

using namespace ExportCommandLine;

// How many bytes from p on are ASCII: sixteen at a time where it can.
std::size_t AsciiPrefix(const unsigned char *p, const unsigned char *end)
{
    const unsigned char *at = p;
#ifdef __SSE2__
    for (; end - at >= 16; at += 16) {
        const int high = _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i *>(at)));
        if (high != 0)
            return static_cast<std::size_t>(at - p)
                + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(high)));
    }
#endif
    while (at != end && *at < 0x80)
        ++at;
    return static_cast<std::size_t>(at - p);
}

// Whether the bytes are UTF-8 as RFC 3629 has it: no overlong form, no surrogate, nothing past
// U+10FFFF. Stricter than nothing the tool proper accepts, so that what passes here converts to
// UTF-16 and back unchanged.
bool IsStrictUtf8(std::string_view bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const auto *end = p + bytes.size();
    while (p != end) {
        p += AsciiPrefix(p, end);
        if (p == end)
            break;
        const unsigned lead = *p;
        if (lead < 0x80) {
            ++p;
            continue;
        }
        std::size_t length = 0;
        unsigned low = 0x80, high = 0xBF; // the range of the second byte
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0)
                low = 0xA0; // overlong below
            else if (lead == 0xED)
                high = 0x9F; // surrogates above
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0)
                low = 0x90;
            else if (lead == 0xF4)
                high = 0x8F; // past U+10FFFF above
        } else {
            return false;
        }
        if (static_cast<std::size_t>(end - p) < length || p[1] < low || p[1] > high)
            return false;
        for (std::size_t k = 2; k < length; ++k)
            if ((p[k] & 0xC0) != 0x80)
                return false;
        p += length;
    }
    return true;
}

// The css format's command line, when that is all it asks for.
struct TCssRequest {
    std::optional<std::string_view> Text;
    TColor Colors[4] = { DefaultColors[0], DefaultColors[1], DefaultColors[2], DefaultColors[3] };
    TBlendType Blend = btTwoColor;
};

// The css request of the command line, or nothing when it asks for anything else, or for
// anything the tool proper would refuse or complain about: that is left to it, so that every
// message and exit status stays its own. The options read here are read by its rules
// (cli/command_line.h); options without effect on the css format (--space, --merge, --bold,
// --italic, --font-name, --font-size, --background) are taken when their values are valid.
std::optional<TCssRequest> CssRequest(int argc, char **argv)
{
    TCssRequest request;
    bool css = false;
    try {
        for (int i = 1; i < argc; ++i) {
            std::string_view arg = argv[i];
            std::optional<std::string_view> inlineValue;
            if (!arg.starts_with("--"))
                return std::nullopt;
            if (const auto eq = arg.find('='); eq != std::string_view::npos) {
                inlineValue = arg.substr(eq + 1);
                arg = arg.substr(0, eq);
            }
            std::string_view value;
            const bool flag = arg == "--bold" || arg == "--italic" || arg == "--merge";
            if (flag) {
                if (inlineValue)
                    return std::nullopt;
                continue;
            }
            if (inlineValue)
                value = *inlineValue;
            else if (i + 1 < argc)
                value = argv[++i];
            else
                return std::nullopt;

            if (arg == "--text") {
                if (!IsStrictUtf8(value))
                    return std::nullopt;
                request.Text = value;
            } else if (arg.size() == 8 && arg.starts_with("--color") && arg[7] >= '1' && arg[7] <= '4') {
                request.Colors[arg[7] - '1'] = ParseColor(arg, value);
            } else if (arg == "--blend") {
                request.Blend = ParseBlend(value);
            } else if (arg == "--format") {
                if (value != "css")
                    return std::nullopt;
                css = true;
            } else if (arg == "--space") {
                ParseSpace(value);
            } else if (arg == "--background") {
                ParseColor(arg, value);
            } else if (arg == "--font-size") {
                ParseFontSize(value);
            } else if (arg == "--font-name") {
                if (!IsStrictUtf8(value))
                    return std::nullopt;
            } else {
                return std::nullopt;
            }
        }
    } catch (const UsageError &) {
        return std::nullopt;
    }
    if (!css)
        return std::nullopt;
    return request;
}

// The bytes of memory the start needs for a byte of standard input: the byte, and the pages it
// is read into growing by half again while it is read from a pipe, with a byte to spare.
constexpr std::uint64_t kStartBytesPerInputByte = 3;

// The tool proper, for the command line as it came (and standard input, when the start has
// read it already).
int RunEngine(int argc, char **argv, const TStandardInput *input)
{
    std::string path;
    char self[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length > 0) {
        path.assign(self, static_cast<std::size_t>(length));
        path.erase(path.rfind('/') + 1);
    }
    path += LUMIWEFT_ENGINE_PATH;
    void *module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    const auto entry = module ? reinterpret_cast<TEngineEntry>(dlsym(module, kEngineEntry)) : nullptr;
    if (!entry) {
        const char *reason = dlerror();
        Complain("cannot load " + path + ": " + (reason ? reason : "no entry point"));
        return 1;
    }
    return entry(argc, argv, input);
}

// Where the first byte that HTML escapes (& < > ") is among the bytes from `from` on, or the end.
std::size_t NextEscaped(std::string_view text, std::size_t from)
{
    std::size_t k = from;
#ifdef __SSE2__
    const __m128i amp = _mm_set1_epi8('&'), lt = _mm_set1_epi8('<'), gt = _mm_set1_epi8('>'),
                  quot = _mm_set1_epi8('"');
    for (; text.size() - k >= 16; k += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text.data() + k));
        const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, amp), _mm_cmpeq_epi8(v, lt)),
            _mm_or_si128(_mm_cmpeq_epi8(v, gt), _mm_cmpeq_epi8(v, quot)));
        if (const int mask = _mm_movemask_epi8(hit); mask != 0)
            return k + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
    }
#endif
    for (; k < text.size(); ++k)
        if (!HtmlEscapeOf(text[k]).empty())
            return k;
    return k;
}

// Writes the css element around the text, escaped, in pieces.
int WriteCss(const TCssRequest &request, std::string_view text)
{
    constexpr std::size_t kBuffer = 1 << 16;
    std::string out = CssGradientOpening(request.Colors, request.Blend);
    out.reserve(kBuffer + 16);
    bool written = true;
    const auto flush = [&] {
        written = written && std::fwrite(out.data(), 1, out.size(), stdout) == out.size();
        out.clear();
    };
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t escaped = NextEscaped(text, at);
        if (escaped - at >= kBuffer / 4) {
            // A long run of plain bytes goes out as it stands, without a copy.
            flush();
            written = written && std::fwrite(text.data() + at, 1, escaped - at, stdout) == escaped - at;
            at = escaped;
        }
        // The plain bytes before it, a buffer at a time.
        while (at < escaped) {
            const std::size_t room = kBuffer - out.size();
            const std::size_t take = std::min(room, escaped - at);
            out.append(text.substr(at, take));
            at += take;
            if (out.size() >= kBuffer)
                flush();
        }
        if (at < text.size()) {
            out.append(HtmlEscapeOf(text[at]));
            ++at;
            if (out.size() >= kBuffer)
                flush();
        }
    }
    out.append(kCssGradientClosing);
    flush();
    written = written && std::fflush(stdout) == 0;
    return written ? 0 : ComplainOfOutput();
}

int Run(int argc, char **argv)
{
    const std::optional<TCssRequest> request = CssRequest(argc, argv);
    if (!request)
        return RunEngine(argc, argv, nullptr);
    if (request->Text)
        return WriteCss(*request, *request->Text);
    TPages bytes;
    const TStandardInput input = ReadWholeStandardInput(bytes, AvailableMemory() / kStartBytesPerInputByte);
    std::string_view text(input.Data, input.Size);
    if (input.ReadError != 0 || input.TooLong || !IsStrictUtf8(text))
        return RunEngine(argc, argv, &input); // it says what went wrong
    if (text.ends_with("\r\n"))
        text.remove_suffix(2);
    else if (text.ends_with('\n'))
        text.remove_suffix(1);
    return WriteCss(*request, text);
}

} // namespace

int main(int argc, char **argv)
{
    try {
        return Run(argc, argv);
    } catch (const std::bad_alloc &) {
        Complain(kOutOfMemory); // nothing more is allocated
    }
    return 1;
}
