// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// What lumiweft-export's two halves share, without Qt: the start (cli/main.cpp), which writes
// the css format itself and loads the rest only when it is needed, and the rest (cli/engine.cpp),
// which writes every format. The option values' rules, the messages, the memory the input may
// take, and how the start hands over a standard input it has already read.
#pragma once

#include "errors/error.h"
#include "gradient/gradient.h"
#include "gradient/perception.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ExportCommandLine {

inline constexpr std::string_view kProgram = "lumiweft-export";

// A command line or an input that cannot be used: the message, and exit status 2.
struct UsageError : ELumiweftError {
    using ELumiweftError::ELumiweftError;
};

// The input is longer than the memory available takes: exit status 1. A failed allocation
// says the same.
inline constexpr std::string_view kOutOfMemory
    = "out of memory: the text is too long for the memory available";
struct OutOfMemory : ELumiweftError {
    OutOfMemory()
        : ELumiweftError(std::string(kOutOfMemory))
    { }
};

std::string Quoted(std::string_view value);
std::optional<std::int32_t> ParseInt32(std::string_view s);

// The values of the options, or UsageError with the message for the value.
TColor ParseColor(std::string_view option, std::string_view value);
TBlendType ParseBlend(std::string_view value);
TBlendSpace ParseSpace(std::string_view value);
double ParseRatio(std::string_view value);
std::int64_t ParseBudget(std::string_view value);
int ParseFontSize(std::string_view value);

// One line on stderr: "lumiweft-export: message".
void Complain(std::string_view message);
// "cannot write standard output: <the reason>", and exit status 1.
int ComplainOfOutput();

// The bytes this process may have: the smallest of the physical memory and the limits on its
// address space and data.
std::uint64_t AvailableMemory();

// Memory in pages of its own that grows without being cleared first and is mapped in one step
// rather than a fault at a time: for a megabyte of text, zeroing and faulting pages one by one
// costs as much as reading it. Throws std::bad_alloc when no memory is left.
class TPages {
public:
    TPages() = default;
    TPages(const TPages &) = delete;
    TPages &operator=(const TPages &) = delete;
    ~TPages();

    char *Data() const { return static_cast<char *>(FData); }
    std::size_t Capacity() const { return FCapacity; } // bytes
    void Reserve(std::size_t capacity);

private:
    void *FData = nullptr;
    std::size_t FCapacity = 0;
};

// Standard input as the start read it, handed to the rest: all of it, or as much as was read
// before reading failed (ReadError, an errno) or before it passed the start's own limit.
struct TStandardInput {
    const char *Data = nullptr;
    std::size_t Size = 0;
    int ReadError = 0;
    bool TooLong = false;
};

// Standard input whole, into `bytes`, or how reading it ended otherwise: TooLong past `longest`
// bytes, ReadError when reading fails. A file is read into pages of its size at once, a pipe
// into pages that grow by half.
TStandardInput ReadWholeStandardInput(TPages &bytes, std::uint64_t longest);

// The rest's entry point, in the module the start loads: the exit status for argv, with standard
// input already read when `input` is not null.
using TEngineEntry = int (*)(int argc, char **argv, const TStandardInput *input);
inline constexpr const char *kEngineEntry = "LumiweftExportEngine";

} // namespace ExportCommandLine
