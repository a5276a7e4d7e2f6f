/*
 * Declares the computer strategy record and its describe order, which is its whole 86-byte layout:
 * 52 single bytes followed by 17 16-bit values. With no strings, fixedRecordSize gives 86 for
 * every record, and a short file's Damaged status reports that size as the record's.
 */
#pragma once
// The computer strategy record (.str): 86 bytes, no strings.
#include <cstdint>
#include <type_traits>

#include "files/record_io.h"

struct StrategyRecord {
    uint8_t InitMoveLower = 0;
    uint8_t InitMoveUpper = 0;
    // All 21 entries are stored one byte each, in index order.
    uint8_t FavShield[21] = {};
    uint8_t FavShieldUnits = 0;
    uint8_t FavForeOrAft = 0;
    uint8_t FavPoweredShieldInWpnArc = 0;
    uint8_t FavPoweredShield = 0;
    uint8_t TorpOptLower = 0;
    uint8_t TorpOptUpper = 0;
    uint8_t FavBeamArc = 0;
    uint8_t FavBeamAmt = 0;
    uint8_t FavActions[21] = {};
    // Each is stored as two bytes, little-endian two's complement; for example, -1 is written FF
    // FF.
    int16_t BeamMult = 0, BeamAdd = 0, TorpMult = 0, TorpAdd = 0;
    int16_t MainShieldMult = 0, MainShieldAdd = 0, AdjShieldMult = 0, AdjShieldAdd = 0;
    int16_t FarShieldMult = 0, FarShieldAdd = 0, FavorTargAftMult = 0, FavorTargAftAdd = 0;
    int16_t AvoidEnemyFrontMult = 0, AvoidEnemyFrontAdd = 0, RetreatMult = 0, RetreatAdd = 0;
    int16_t FinalRndMult = 0;
};

template <class V, class R> void describe(V& v, R& r)
    requires std::is_same_v<std::remove_const_t<R>, StrategyRecord>
{
    v.u8(r.InitMoveLower); v.u8(r.InitMoveUpper);
    v.u8arr(r.FavShield);
    v.u8(r.FavShieldUnits); v.u8(r.FavForeOrAft); v.u8(r.FavPoweredShieldInWpnArc); v.u8(r.FavPoweredShield);
    v.u8(r.TorpOptLower); v.u8(r.TorpOptUpper); v.u8(r.FavBeamArc); v.u8(r.FavBeamAmt);
    v.u8arr(r.FavActions);
    v.i16(r.BeamMult); v.i16(r.BeamAdd); v.i16(r.TorpMult); v.i16(r.TorpAdd);
    v.i16(r.MainShieldMult); v.i16(r.MainShieldAdd); v.i16(r.AdjShieldMult); v.i16(r.AdjShieldAdd);
    v.i16(r.FarShieldMult); v.i16(r.FarShieldAdd); v.i16(r.FavorTargAftMult); v.i16(r.FavorTargAftAdd);
    v.i16(r.AvoidEnemyFrontMult); v.i16(r.AvoidEnemyFrontAdd); v.i16(r.RetreatMult); v.i16(r.RetreatAdd);
    // The last field ends at byte 86; bytes behind it in a file are ignored when reading and kept
    // when writing.
    v.i16(r.FinalRndMult);
}
