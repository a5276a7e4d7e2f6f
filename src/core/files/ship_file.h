/*
 * Declares the ship file record and the one field order that reading, writing and measuring all
 * follow. The order of calls in describe is the byte layout: moving, adding or removing a call
 * changes the file format, while the struct's member order does not. The 166 fixed bytes are
 * 2+6+4+2+4+2 hull and cargo bytes, 7+1 transporter and cloak bytes, 8+3+6+1 crew and engine
 * bytes, 10+51+6+34 weapon bytes, 3+8 shield bytes and 8 colour bytes. Each of the 26 strings
 * costs at least its 2-byte count, giving 166+52 = 218.
 */
#pragma once
// The ship file (.shp): one ShipFileRecord per file. 26 strings and 166 fixed
// bytes; with every string empty the file is 218 bytes long.
#include <cstdint>
#include <string>
#include <type_traits>

#include "files/record_io.h"

// Stored as its name's bytes followed by five single bytes; the record holds it twice.
struct BeamTypeData {
    std::string Name;
    uint8_t FiringChart = 0;   // 1..25 = charts A..Y, 0 = none
    uint8_t MaxPower = 0;
    uint8_t BeamPlus1Range = 0;
    uint8_t BeamPlus2Range = 0;
    uint8_t BeamPlus3Range = 0;
};

// Stored as its name's bytes followed by three single bytes.
struct TorpTypeData {
    std::string Name;
    uint8_t FiringChart = 0;
    uint8_t ArmPower = 0;
    uint8_t Damage = 0;        // 253..255 select the plasma damage tables
};

struct ShipFileRecord {
    std::string ClassName, sClassRomanNumeral, sClassType, OriginRace, ReservedString1, ReservedString2;
    uint8_t MaxHull = 0;
    uint8_t DamageChart = 0;   // 1 A, 2 B, 3 C
    int16_t ShipLength = 0, ShipWidth = 0, ShipHeight = 0;
    int32_t ShipWeight = 0;
    int16_t CargoUnits = 0;
    int32_t CargoCapacity = 0;
    // Takes two bytes on disk: true is written as 0xFFFF, and any non-zero value reads back as
    // true.
    bool LandingCapacity = false;
    std::string ControlComputer;
    uint8_t TransStdCap = 0, TransStdNum = 0, TransCmbtCap = 0, TransCmbtNum = 0, TransEmerCap = 0, TransEmerNum = 0,
            TransLrgCargo = 0;
    std::string CloakingType;
    uint8_t CloakingPowerRequirement = 0;
    int16_t CrewCount = 0, Passengers = 0, Troops = 0, Shuttlecraft = 0;
    uint8_t MaxPower = 0, MoveRatioPwr = 0, MoveRatioMove = 0;
    std::string WarpEngineType;
    uint8_t WarpEngineNum = 0, WarpEnginePower = 0, StressChart1 = 0, StressChart2 = 0, MaxWarpCruising = 0,
            MaxWarpEmergency = 0;
    std::string ImpulseEngineType;
    uint8_t ImpulseEnginePower = 0;
    BeamTypeData BeamType1, BeamType2;
    // Each of these 17-entry arrays is stored entry by entry, one byte each, all 17 every time.
    uint8_t BeamArc[17] = {};
    uint8_t BeamMountType[17] = {};
    uint8_t BeamBank[17] = {};
    TorpTypeData TorpType1, TorpType2;
    uint8_t TorpArc[17] = {};
    uint8_t TorpMountType[17] = {};
    std::string DeflectorShieldType;
    uint8_t ShieldRatioPwr = 0, ShieldRatioPts = 0, MaxShieldPwr = 0;
    // Each is stored as its 4-byte bit pattern, little-endian, copied unchanged.
    float sngDefenseFactor = 0, sngWeaponDamageFactor = 0;
    std::string IconName, BeamSound, TorpSound, ButtonMainSound, PainSound, DeathSound;
    int32_t BeamColor = 0;     // &H00BBGGRR
    int32_t TorpColor = 0;
    std::string ReservedString3, ReservedString4, ReservedString5, ReservedString6, ReservedString7;
};


// Templated on the record type so the same calls serve a const record for the writer and a mutable
// one for the reader.
template <class V, class B> void describeBeamType(V& v, B& b) {
    v.str(b.Name); v.u8(b.FiringChart); v.u8(b.MaxPower);
    v.u8(b.BeamPlus1Range); v.u8(b.BeamPlus2Range); v.u8(b.BeamPlus3Range);
}
template <class V, class T> void describeTorpType(V& v, T& t) {
    v.str(t.Name); v.u8(t.FiringChart); v.u8(t.ArmPower); v.u8(t.Damage);
}

// Field order of the ship file; serves reading and writing.
template <class V, class R> void describe(V& v, R& r)
    requires std::is_same_v<std::remove_const_t<R>, ShipFileRecord>
{
    // Because the record holds strings, its size varies, so a damaged ship file reports a record
    // size of 0, and any field the reader does not reach stays zero.
    v.str(r.ClassName); v.str(r.sClassRomanNumeral); v.str(r.sClassType); v.str(r.OriginRace);
    v.str(r.ReservedString1); v.str(r.ReservedString2);
    v.u8(r.MaxHull); v.u8(r.DamageChart);
    v.i16(r.ShipLength); v.i16(r.ShipWidth); v.i16(r.ShipHeight);
    v.i32(r.ShipWeight); v.i16(r.CargoUnits); v.i32(r.CargoCapacity); v.boolean(r.LandingCapacity);
    v.str(r.ControlComputer);
    v.u8(r.TransStdCap); v.u8(r.TransStdNum); v.u8(r.TransCmbtCap); v.u8(r.TransCmbtNum);
    v.u8(r.TransEmerCap); v.u8(r.TransEmerNum); v.u8(r.TransLrgCargo);
    v.str(r.CloakingType); v.u8(r.CloakingPowerRequirement);
    v.i16(r.CrewCount); v.i16(r.Passengers); v.i16(r.Troops); v.i16(r.Shuttlecraft);
    v.u8(r.MaxPower); v.u8(r.MoveRatioPwr); v.u8(r.MoveRatioMove);
    v.str(r.WarpEngineType);
    v.u8(r.WarpEngineNum); v.u8(r.WarpEnginePower); v.u8(r.StressChart1); v.u8(r.StressChart2);
    v.u8(r.MaxWarpCruising); v.u8(r.MaxWarpEmergency);
    v.str(r.ImpulseEngineType); v.u8(r.ImpulseEnginePower);
    describeBeamType(v, r.BeamType1); describeBeamType(v, r.BeamType2);
    // The three beam arrays come before the torpedo types; 51 bytes in all.
    v.u8arr(r.BeamArc); v.u8arr(r.BeamMountType); v.u8arr(r.BeamBank);
    describeTorpType(v, r.TorpType1); describeTorpType(v, r.TorpType2);
    v.u8arr(r.TorpArc); v.u8arr(r.TorpMountType);
    v.str(r.DeflectorShieldType);
    v.u8(r.ShieldRatioPwr); v.u8(r.ShieldRatioPts); v.u8(r.MaxShieldPwr);
    v.f32(r.sngDefenseFactor); v.f32(r.sngWeaponDamageFactor);
    v.str(r.IconName); v.str(r.BeamSound); v.str(r.TorpSound); v.str(r.ButtonMainSound);
    v.str(r.PainSound); v.str(r.DeathSound);
    v.colour(r.BeamColor); v.colour(r.TorpColor);
    // A file that ends inside these trailing strings still counts as damaged, although every other
    // field was read.
    v.str(r.ReservedString3); v.str(r.ReservedString4); v.str(r.ReservedString5);
    v.str(r.ReservedString6); v.str(r.ReservedString7);
}
