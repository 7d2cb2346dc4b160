// The texel operations of StructTexture on one level view: the engine's own mip filter, alpha
// from a colour channel, alpha-border bleeding, rectangle fills, colour scaling, blending by
// alpha, the mean colour, bilinear resampling and the icon composition.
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
// Inclusive rectangle; -1 means the default (the whole level); every corner is clamped into the
// level, so a rectangle in the last column or row colours just that column or row.
void drawRectangle(const TexelView& level, int x0, int y0, int x1, int y1, uint32_t colour);
void multiply(const TexelView& level, const Color& factor);
// Blends source into target by the source's alpha (alpha other than -1 replaces the source's
// alpha channel, not its weight); only where both levels have texels.
void mult(const TexelView& target, const TexelView& source, int alpha);
ColorARGB averageColor(const TexelView& level);
// What the bilinear filter takes beyond the last column and row: the edge texel itself (pictures
// and icons, whose opposite edges have nothing to do with each other) or the texel of the
// opposite edge (textures that tile).
enum class Edges { clamp, wrap };
// Bilinear resampling of source into target.
void resample(const TexelView& source, const TexelView& target, Edges edges);
// The icon's colour over background, through its mask (white transparent) or its alpha.
void composeIcon(const TexelView& colour, const TexelView& mask, uint32_t background, bool useMask,
                 const TexelView& result);
// True when any texel has a non-zero alpha byte.
bool hasAlpha(const TexelView& level);

}  // namespace TexelOps
