#include "game/track/LUTTable.h"

#include <cmath>

namespace Tarvex::TrackBuilder {

namespace {

// `next` may follow `previous` in a table the binary search can read.
bool Follows(float previous, float next) {
    if (std::isnan(previous)) return std::isnan(next);
    return std::isnan(next) || next >= previous;
}

}  // namespace

void LUTTable::emplace_back(float time, float distance) {
    if (!_rows.empty()) {
        _timeSorted = _timeSorted && Follows(_rows.back().Time, time);
        _distanceSorted = _distanceSorted && Follows(_rows.back().Distance, distance);
    }
    _rows.emplace_back(time, distance);
}

void LUTTable::Recheck() {
    _timeSorted = _distanceSorted = true;
    for (size_t i = 1; i < _rows.size(); ++i) {
        _timeSorted = _timeSorted && Follows(_rows[i - 1].Time, _rows[i].Time);
        _distanceSorted = _distanceSorted && Follows(_rows[i - 1].Distance, _rows[i].Distance);
    }
}

}  // namespace Tarvex::TrackBuilder
