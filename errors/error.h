// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The base class of the program's own errors (the settings store's, a stored number's, the
// animation component's, the command-line tool's). Plain C++, no Qt.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

// A failure whose message is meant for the user as it stands. The message is UTF-8 and kept
// whole: what() ends at its first NUL character, Message() does not. Copies share the message,
// so copying never throws.
class ELumiweftError : public std::runtime_error {
public:
    explicit ELumiweftError(std::string message)
        : std::runtime_error(message)
        , FMessage(std::make_shared<const std::string>(std::move(message)))
    { }

    const std::string &Message() const noexcept { return *FMessage; }

private:
    std::shared_ptr<const std::string> FMessage;
};
