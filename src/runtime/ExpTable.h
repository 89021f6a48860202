/*
 * Supplies the constant factors that let a power of two be split: with x = n + j/64 + r, 2^x is
 * 2^n times 2^(j/64) times 2^r, so that only the small power 2^r needs a series. Each entry is an
 * unevaluated sum of two extended numbers, which carries about twice the 64 bits that one of them
 * holds. All of it is constant at compile time, so code may read it during static initialization,
 * with no set-up call and no shared state.
 */
#pragma once
// 2^(j/64) for j = 0 ... 63 as the nearest extended value and the nearest to what it leaves out
// (computed with MPFR): together within 2^-128 of the power.
#include "Extended.h"

QUORVANE_EXTENDED_NAMESPACE_BEGIN

struct ExpTableEntry {
    // High lies in [1, 2), where the last place is 2^-63, and Low is at most half of that, 2^-64,
    // in size. Adding the two in one Extended therefore just gives High back and loses the rest,
    // so they must be carried separately through a calculation. Low is negative where High was
    // rounded up, as for j = 4. The order of the fields matters, since the table fills them by
    // position.
    Extended High, Low;
};

// The index is j itself and must stay within 0 ... 63: 2^(64/64) is entry 0 with n one larger.
// Negative exponents need n rounded down: -0.25 is -1 + 48/64, so entry 48 (about 1.6818) halved
// gives 0.8409. The L suffix keeps the literals from being rounded to double, which would cut High
// to 53 bits.
inline constexpr ExpTableEntry ExpTable[64] = {
    {0x8p-3L, 0},
    {0x8.164d1f3bc030773p-3L, 0xf.7caca4f7a29bde9p-68L},
    {0x8.2cd8698ac2ba1d7p-3L, 0xf.8a91d6d19482ffdp-69L},
    {0x8.43a28c3acde4046p-3L, 0xd.7c976509fe8ac1p-70L},
    {0x8.5aac367cc487b15p-3L, -0xe.8da91cf7aacf938p-69L},
    {0x8.71f61969e8d101p-3L, 0xe.85c9f15ed4aa559p-69L},
    {0x8.8980e8092da8527p-3L, 0xb.bf1aed9318ceac6p-68L},
    {0x8.a14d575496efd9ap-3L, 0x8.0ca1d92c3680c22p-71L},
    {0x8.b95c1e3ea8bd6e7p-3L, -0x8.373af14eb586dfdp-72L},
    {0x8.d1adf5b7e5ba9e6p-3L, -0x9.67096d2e37ca594p-68L},
    {0x8.ea4398b45cd53cp-3L, 0xb.70051321e0f5317p-69L},
    {0x9.031dc431466b1dcp-3L, 0xe.eb02950929d0fc5p-68L},
    {0x9.1c3d373ab11c336p-3L, 0xf.d6d8e0ae5ac9d82p-71L},
    {0x9.35a2b2f13e6e92cp-3L, -0xb.319afc589b6c463p-69L},
    {0x9.4f4efa8fef70961p-3L, 0xb.a2beb4495477951p-69L},
    {0x9.6942d3720185ap-3L, 0x9.1d536d07538458ap-68L},
    {0x9.837f0518db8a96fp-3L, 0x8.d5a46305c85ededp-68L},
    {0x9.9e0459320b7fa65p-3L, -0xd.e7bc9a65a501a8cp-70L},
    {0x9.b8d39b9d54e5539p-3L, -0xb.aafd0bab86781c2p-68L},
    {0x9.d3ed9a72cffb751p-3L, -0x8.6dacc3ebc5993d4p-69L},
    {0x9.ef5326091a111aep-3L, -0xb.eddc1ec288c045dp-68L},
    {0xa.0b0510fb9714fc2p-3L, 0xc.96e3cf6d87ecd4cp-70L},
    {0xa.27043030c496819p-3L, -0xc.90bf620fe6042b1p-68L},
    {0xa.43515ae09e6809ep-3L, 0xd.1db4831781e1eecp-71L},
    {0xa.5fed6a9b15138eap-3L, 0xe.5ebfb10b88380d9p-70L},
    {0xa.7cd93b4e965356ap-3L, -0xc.2749655f8c11aa2p-68L},
    {0xa.9a15ab4ea7c0ef8p-3L, 0xa.83c49d86a63f4e6p-68L},
    {0xa.b7a39b5a93ed337p-3L, 0xc.b004764eb3c00f3p-68L},
    {0xa.d583eea42a14ac6p-3L, 0x9.3015191eb345d89p-68L},
    {0xa.f3b78ad690a4375p-3L, -0x8.367bf8cd132bf35p-69L},
    {0xb.123f581d2ac259p-3L, -0xf.05f902d25bd44e3p-68L},
    {0xb.311c412a9112489p-3L, 0xf.b3c5371e629467p-69L},
    {0xb.504f333f9de6484p-3L, 0xb.2fb1366ea957d3ep-68L},
    {0xb.6fd91e328d17791p-3L, 0xe.2cbe1bbaa834b3fp-72L},
    {0xb.8fbaf4762fb9ee9p-3L, 0xd.c3cbbc2b35b2d0dp-70L},
    {0xb.aff5ab2133e45fbp-3L, 0xe.9aa33a48b270718p-68L},
    {0xb.d08a39f580c36bfp-3L, -0xa.efdc09325e0a10cp-68L},
    {0xb.f1799b67a731083p-3L, -0xb.f517aa1a07a3d7bp-70L},
    {0xc.12c4cca66709456p-3L, 0xf.88afab34a010f6bp-68L},
    {0xc.346ccda24976407p-3L, 0x8.3b21584a2e0e90ap-69L},
    {0xc.5672a115506daddp-3L, 0xf.8ab432593767cdep-69L},
    {0xc.78d74c8abb9b15dp-3L, -0xf.b17471a24ff6207p-69L},
    {0xc.9b9bd866e2f27a3p-3L, -0xf.e3c0dabf5dd2d04p-68L},
    {0xc.bec14fef2727c5dp-3L, -0xb.6f8370ba1409231p-71L},
    {0xc.e248c151f8480e4p-3L, -0xe.e53e3835069c895p-70L},
    {0xd.06333daef2b2595p-3L, -0xa.4ae8e6a996cabf8p-69L},
    {0xd.2a81d91f12ae45ap-3L, 0x9.12472be1ef20143p-70L},
    {0xd.4f35aabcfedfa1fp-3L, 0xb.243bdff4c4c58b5p-68L},
    {0xd.744fccad69d6af4p-3L, 0xe.69a2ee640b4ff78p-69L},
    {0xd.99d15c278afd7b6p-3L, -0xb.c6109ae0f6a2a2p-74L},
    {0xd.bfbb797daf23755p-3L, 0xf.610356a78a6a991p-69L},
    {0xd.e60f4825e0e9124p-3L, -0x8.be174985ee65e9cp-69L},
    {0xe.0ccdeec2a94e111p-3L, 0xc.b12a091ba667944p-72L},
    {0xe.33f8972be8a5a51p-3L, 0x9.bfe90795980eecfp-71L},
    {0xe.5b906e77c8348a8p-3L, 0xf.2f47a5276dd8765p-70L},
    {0xe.8396a503c4bdc68p-3L, 0xf.22f21a158e18fbcp-68L},
    {0xe.ac0c6e7dd24392fp-3L, -0xb.f4a29323e46ac15p-69L},
    {0xe.d4f301ed9942b84p-3L, 0xc.01a5b6d4c97f624p-68L},
    {0xe.fe4b99bdcdaf5cbp-3L, 0x8.cac39ed291b7226p-68L},
    {0xf.281773c59ffb13ap-3L, -0xb.b3fab19b85c2da7p-70L},
    {0xf.5257d152486cc2cp-3L, 0xf.73a18f5db301f87p-68L},
    {0xf.7d0df730ad13bb9p-3L, -0xb.795b494f8248a8bp-74L},
    {0xf.a83b2db722a033ap-3L, 0xf.84b762862baff99p-68L},
    {0xf.d3e0c0cf486c175p-3L, -0xf.5818b4d9c3e23fap-68L},
};

QUORVANE_EXTENDED_NAMESPACE_END
