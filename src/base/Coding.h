// The byte substitution of ".pack" archives: every stored byte of an archive is table[plain].
// The table is the affine map stored = (plain * 167 + 59) mod 256 (167 is odd, so every byte
// has exactly one image); archives are readable only with the table they were written with.
#pragma once

class Coding {
public:
    Coding() { buildInverse(); }

    void buildInverse();
    static unsigned char encode(unsigned char plain) { return (unsigned char)(plain * 167 + 59); }
    unsigned char decode(unsigned char stored) const { return inverse[stored]; }
    void decode(unsigned char* bytes, int count) const {
        for (int i = 0; i < count; ++i) bytes[i] = inverse[bytes[i]];
    }

private:
    unsigned char inverse[256];
};
