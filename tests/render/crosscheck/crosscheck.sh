#!/usr/bin/env bash
# Writes the cross-check pictures with ImageMagick, then runs the checker on them under Wine.
# Names tell the checker what to expect: own_* must be decoded by the engine's own decoders and
# match D3DX texel for texel, read from the same file or, where a ref_* twin exists, from that
# 24-bit (or 32-bit with alpha) BMP of the same picture (D3DX reads no TIFF or PCX, and Wine's D3DX
# misreads 1- and 4-bit BMP); d3dx_* must be left to D3DX, which must read them; fallback_* must
# be left to the loader's fallback (D3DX has no TIFF reader); size_* are JPEG files whose size
# the header reader must find.
set -eu
convert="$1" run="$2" checker="$3" folder="$4"
rm -rf "$folder"
mkdir -p "$folder"
cd "$folder"
"$convert" -size 37x23 -seed 7 plasma:fractal -depth 8 source.png
"$convert" source.png -alpha set -channel A -fx 'i/w' +channel -depth 8 alpha.png
m() { "$convert" "$@"; }
m source.png -compress none BMP3:own_24_info40.bmp
m source.png -compress none own_24_v5.bmp
m source.png -compress none -type Palette own_8_palette.bmp
m source.png -compress none -colors 16 -type Palette own_4_palette16.bmp
m source.png -compress none -monochrome own_1_mono.bmp
m alpha.png -compress none own_32_alpha.bmp
m source.png -compress RLE -type Palette BMP3:d3dx_8_rle.bmp
m source.png -define bmp:subtype=RGB565 d3dx_16_rgb565.bmp
m source.png -compress none own_24.tga
m source.png -compress RLE own_24_rle.tga
m source.png -compress none -orient TopLeft own_24_topleft.tga
m source.png -compress RLE -orient TopLeft own_24_rle_topleft.tga
m source.png -compress none -colorspace Gray -type Grayscale own_8_grey.tga
m source.png -compress RLE -colorspace Gray -type Grayscale own_8_grey_rle.tga
m alpha.png -compress none own_32_alpha.tga
m source.png -compress none -type Palette d3dx_8_colourmap.tga
m source.png -compress none -depth 8 own_24_strip.tif
m source.png -compress none -depth 8 -define tiff:rows-per-strip=1 own_24_strips.tif
m source.png -compress none -depth 8 -colorspace Gray -type Grayscale own_8_grey.tif
m alpha.png -compress none -depth 8 own_32_alpha.tif
m source.png -compress none -depth 8 -define tiff:endian=msb fallback_24_bigendian.tif
m source.png -compress LZW -depth 8 fallback_24_lzw.tif
m source.png own_24_planes.pcx
m source.png -type Palette own_8_palette.pcx
m source.png -quality 90 size_baseline.jpg
m source.png -quality 90 -interlace JPEG size_progressive.jpg
# The reference twins, as the encoder itself reads the originals.
for f in own_1_mono.bmp own_4_palette16.bmp own_*.tif own_*.pcx; do
    case "$f" in
    *alpha*) m "$f" -type TrueColorAlpha "ref_$f.bmp" ;;
    *) m "$f" -type TrueColor "BMP3:ref_$f.bmp" ;;
    esac
done
exec "$run" "$checker" "Z:$folder"
