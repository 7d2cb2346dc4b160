// The texel operations of StructTexture on one level view: the engine's own mip filter, alpha
// from a colour channel, alpha-border bleeding, rectangle fills, colour scaling, blending by
// alpha, the mean colour, bilinear resampling with wrap-around and the icon composition.
#pragma once

#include "base/Color.h"
#include "render/TexelView.h"

namespace TexelOps {

// Level L + 1 from level L: a 5-tap filter whose neighbours count by their alpha (a transparent
// neighbour contributes the centre's colour); the target keeps the centre's alpha.
void mipLevel(const TexelView& source, const TexelView& target);
// Modes 1, 2, 3: alpha = red, green, blue; 6, 7, 8: 255 minus them; other modes change nothing.
void setAlphaFromChannel(const TexelView& level, int mode);
// Each transparent neighbour (8 directions, wrapping at the edges) of an opaque texel takes that
// texel's colour and stays transparent.
void correctAlphaBorder(const TexelView& level);
// Inclusive rectangle; -1 means the default (the whole level); x0 and y0 clamp to width - 2 and
// height - 2 (0 for a level one texel wide or high).
void drawRectangle(const TexelView& level, int x0, int y0, int x1, int y1, uint32_t colour);
void multiply(const TexelView& level, const Color& factor);
// Blends source into target by the source's alpha (alpha other than -1 replaces the source's
// alpha channel, not its weight); only where both levels have texels.
void mult(const TexelView& target, const TexelView& source, int alpha);
ColorARGB averageColor(const TexelView& level);
// Bilinear resampling of source into target; neighbours wrap to the opposite edge.
void resample(const TexelView& source, const TexelView& target);
// The icon's colour over background, through its mask (white transparent) or its alpha.
void composeIcon(const TexelView& colour, const TexelView& mask, uint32_t background, bool useMask,
                 const TexelView& result);
// True when any texel has a non-zero alpha byte.
bool hasAlpha(const TexelView& level);

}  // namespace TexelOps
