// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/command_line.h"

#include "gradient/color_hex.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include <new>

#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ExportCommandLine {

std::string Quoted(std::string_view value)
{
    std::string quoted(1, '\'');
    quoted.append(value);
    quoted += '\'';
    return quoted;
}

// The digits go through 64 bits so that 2147483648 parses and is then refused by the range check
// instead of wrapping; longer numbers fail in from_chars itself. The whole string has to be used
// up, so "12px", " 12" and "+12" give nullopt, as does an empty value.
std::optional<std::int32_t> ParseInt32(std::string_view s)
{
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (s.empty() || error != std::errc() || end != s.data() + s.size()
        || value < std::numeric_limits<std::int32_t>::min()
        || value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

TColor ParseColor(std::string_view option, std::string_view value)
{
    // A value with a leading # is never retried as a number: if its digits don't parse, control
    // falls through to the throw.
    if (value.starts_with('#')) {
        if (const auto color = ParseHexColor(value.substr(1)))
            return *color;
    } else if (const auto number = ParseInt32(value)) {
        return static_cast<TColor>(*number);
    }
    throw UsageError { std::string(option) + ": invalid colour " + Quoted(value)
        + " (expected #RRGGBB or a 32-bit signed number such as 65280)" };
}

TBlendType ParseBlend(std::string_view value)
{
    // The index of a name is the blend type returned, "fan-in" giving 3, so the order here is part
    // of the meaning.
    static constexpr std::string_view kNames[]
        = { "two-color", "fan-out", "interleaved", "fan-in", "three-color" };
    for (int k = 0; k < 5; ++k)
        if (value == kNames[k])
            return k;
    // Numbers aren't held to the five named types; 7 or -1 is returned as it stands.
    if (const auto number = ParseInt32(value))
        return *number;
    throw UsageError { "--blend: invalid blend type " + Quoted(value)
        + " (expected a 32-bit integer or two-color, fan-out, interleaved, fan-in, three-color)" };
}

TBlendSpace ParseSpace(std::string_view value)
{
    if (value == "srgb")
        return TBlendSpace::Srgb;
    if (value == "oklab")
        return TBlendSpace::OkLab;
    throw UsageError { "--space: invalid space " + Quoted(value) + " (expected srgb or oklab)" };
}

double ParseRatio(std::string_view value)
{
    double ratio = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), ratio);
    // from_chars accepts "nan" and "inf". A NaN compares false with both bounds, so only the
    // isfinite test turns it away.
    if (value.empty() || error != std::errc() || end != value.data() + value.size() || !std::isfinite(ratio)
        || ratio < 1 || ratio > 21)
        throw UsageError { "--min-contrast: invalid ratio " + Quoted(value)
            + " (expected a number from 1 to 21)" };
    return ratio;
}

std::int64_t ParseBudget(std::string_view value)
{
    std::int64_t budget = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), budget);
    if (value.empty() || error != std::errc() || end != value.data() + value.size() || budget < 0)
        throw UsageError { "--budget: invalid length " + Quoted(value)
            + " (expected a number of characters, 0 or more)" };
    return budget;
}

int ParseFontSize(std::string_view value)
{
    if (const auto number = ParseInt32(value))
        return *number;
    throw UsageError { "--font-size: invalid size " + Quoted(value) + " (expected a 32-bit integer)" };
}

void Complain(std::string_view message)
{
    // A string_view need not end in a null character, hence the explicit lengths.
    std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(kProgram.size()), kProgram.data(),
        static_cast<int>(message.size()), message.data());
}

// Call it straight after the failed write, since the reason is taken from errno here.
int ComplainOfOutput()
{
    Complain(std::string("cannot write standard output: ") + std::strerror(errno));
    return 1;
}

TPages::~TPages()
{
    if (FData)
        munmap(FData, FCapacity);
}

void TPages::Reserve(std::size_t capacity)
{
    // Growing may move the block, so pointers taken from Data() earlier are stale afterwards; the
    // contents move with it.
    void *grown = FData
        ? mremap(FData, FCapacity, capacity, MREMAP_MAYMOVE)
        : mmap(nullptr, capacity, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    // The fields are still unchanged here, so after a failed growth the destructor unmaps the old
    // block.
    if (grown == MAP_FAILED)
        throw std::bad_alloc {};
    FData = grown;
    FCapacity = capacity;
}

// The result points into the pages of bytes, which must outlive it and not grow meanwhile. A
// regular file already larger than longest is refused without reading, with Size 0.
TStandardInput ReadWholeStandardInput(TPages &bytes, std::uint64_t longest)
{
    constexpr std::size_t kPiece = 1 << 16;
    TStandardInput input;
    struct stat file { };
    std::size_t size = kPiece;
    if (fstat(fileno(stdin), &file) == 0 && S_ISREG(file.st_mode) && file.st_size > 0) {
        if (static_cast<std::uint64_t>(file.st_size) > longest)
            input.TooLong = true;
        else
            size = static_cast<std::size_t>(file.st_size) + 1; // the end is seen in the first read
    }
    std::size_t used = 0;
    while (!input.TooLong) {
        // Without a known file size the capacity goes 65536, 98304, 147456, half as much again
        // each time.
        if (used == bytes.Capacity())
            bytes.Reserve(std::max(size, used + used / 2));
        const std::size_t wanted = bytes.Capacity() - used;
        // A file of 100 bytes gets room for 101, so the first read comes back short and ends the
        // loop without another growth.
        const std::size_t got = std::fread(bytes.Data() + used, 1, wanted, stdin);
        used += got;
        // Exactly longest bytes are still accepted.
        if (used > longest) {
            input.TooLong = true;
        } else if (got < wanted) {
            // A short read means the end or an error; bytes read before an error still count in
            // Size.
            if (std::ferror(stdin))
                input.ReadError = errno != 0 ? errno : EIO;
            break;
        }
    }
    input.Data = bytes.Data();
    input.Size = used;
    return input;
}

// This is the machine's total memory, not what is free now, lowered to the soft limits of the
// process: 16 GiB with a 4 GiB address-space limit gives 4 GiB. An unknown total counts as
// unlimited.
std::uint64_t AvailableMemory()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    std::uint64_t memory = pages > 0 && pageSize > 0
        ? static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize)
        : std::numeric_limits<std::uint64_t>::max();
    for (const int resource : { RLIMIT_AS, RLIMIT_DATA }) {
        rlimit limit {};
        if (getrlimit(resource, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
            memory = std::min<std::uint64_t>(memory, limit.rlim_cur);
    }
    return memory;
}

} // namespace ExportCommandLine
