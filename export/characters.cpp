#include "export/characters.h"
// Placeholder: being written.
std::vector<qsizetype> CharacterBounds(QStringView text)
{
    std::vector<qsizetype> b;
    for (qsizetype i = 0; i <= text.size(); ++i)
        b.push_back(i);
    return b;
}
qsizetype CharacterCount(QStringView text)
{
    return text.size();
}
