#pragma once

#include <QList>
#include <QPixmap>

// The logo pictures of the odds window, in their fixed order. Position 1 (index 0) is the
// Syndora logo; positions 2 to 32 belong to the catalogue records, each record naming its
// position in its Logo field. The pictures come from the program's resources, so the
// executable must link the assets.
namespace LotteryLogos {

inline constexpr int Count = 32;
inline constexpr int Width = 66;
inline constexpr int Height = 50;

// All 32 pictures at Width x Height device-independent pixels, drawn for screens with the
// given pixel ratio so that they stay sharp on high-density screens.
QList<QPixmap> Build(qreal devicePixelRatio);

} // namespace LotteryLogos
