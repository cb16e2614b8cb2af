/*
 * Rebuilds both order flags from the stored rows by comparing neighbours.
 */
#include "game/track/LUTTable.h"

namespace Tarvex::TrackBuilder {

void LUTTable::Recheck() {
    // Tables of zero or one row keep both flags true.
    _timeSorted = _distanceSorted = true;
    for (size_t i = 1; i < _rows.size(); ++i) {
        _timeSorted = _timeSorted && Follows(_rows[i - 1].Time, _rows[i].Time);
        _distanceSorted = _distanceSorted && Follows(_rows[i - 1].Distance, _rows[i].Distance);
    }
}

}  // namespace Tarvex::TrackBuilder
