#include "gradient/gradient.h"

// Placeholder: the engine is being written.
int BlendChannel(int a, int, std::int64_t, std::int64_t)
{
    return a;
}

std::vector<TCharColor> BuildColorSequence(
    std::int32_t, TColor color1, TColor, TColor color3, TColor, TBlendType)
{
    return { { 1, color1 & 0xFFFFFFu }, { 2, color3 & 0xFFFFFFu } };
}
