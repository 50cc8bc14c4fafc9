// The audio conversion tables: for each audio target the output byte of
// every 8-bit sample value. The two SID tables are fixed (the method the
// audio target menu calls Mahoney); the
// linear table for FPGASID / Ultimate Audio inverts the sample's top bit.
#pragma once

#include <array>

namespace reelstow {

/// 256 output bytes, indexed by the sample value, as held in `LUP`.
using ConversionTable = std::array<float, 256>;

/// Fills `LUP` with the SID 6581 table.
void TABELLE_6581(ConversionTable& LUP);
/// Fills `LUP` with the SID 8580 table.
void TABELLE_8580(ConversionTable& LUP);
/// Fills `LUP` with the linear table: entry i = (i + 128) mod 256.
void TABELLE_LINEAR(ConversionTable& LUP);

}  // namespace reelstow
