// What a character is lives in the text library; this header stays for the export's own users.
#pragma once

#include "text/characters.h"
