#pragma once
// LUTTable: a track's arc-length table, the rows of Track::LUT, read like a std::vector. It knows,
// from the moment it is set, whether each key (time, distance) never falls along the table, NaN
// only as a suffix: the shape EvaluateParameters builds, for which the lookups may binary-search
// and still find the first enclosing interval. A table set by hand or stored in another shape is
// scanned from its first row instead.
//
// Every way of setting it keeps that knowledge: assignment, clear, emplace_back (O(1) each), and
// the scene reader, which fills StoredRows() and then calls Recheck() (O(rows), load time only).
// emplace_back is inline: a track's table takes thousands of rows at every level start.
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <vector>

#include "game/track/LUTElement.h"

namespace Tarvex::TrackBuilder {

class LUTTable {
public:
    using Rows = std::vector<LUTElement>;
    using value_type = LUTElement;
    using iterator = Rows::const_iterator;
    using const_iterator = Rows::const_iterator;

    LUTTable() = default;
    LUTTable(Rows rows) : _rows(std::move(rows)) { Recheck(); }
    LUTTable(std::initializer_list<LUTElement> rows) : LUTTable(Rows(rows)) {}
    LUTTable& operator=(Rows rows) {
        _rows = std::move(rows);
        Recheck();
        return *this;
    }
    LUTTable& operator=(std::initializer_list<LUTElement> rows) { return *this = Rows(rows); }

    std::size_t size() const { return _rows.size(); }
    bool empty() const { return _rows.empty(); }
    const LUTElement& operator[](std::size_t i) const { return _rows[i]; }
    const LUTElement& front() const { return _rows.front(); }
    const LUTElement& back() const { return _rows.back(); }
    const LUTElement* data() const { return _rows.data(); }
    const_iterator begin() const { return _rows.begin(); }
    const_iterator end() const { return _rows.end(); }

    void clear() {
        _rows.clear();
        _timeSorted = _distanceSorted = true;
    }
    void reserve(std::size_t rows) { _rows.reserve(rows); }
    void emplace_back(float time, float distance) {
        if (!_rows.empty()) {
            _timeSorted = _timeSorted && Follows(_rows.back().Time, time);
            _distanceSorted = _distanceSorted && Follows(_rows.back().Distance, distance);
        }
        _rows.emplace_back(time, distance);
    }

    // The key never falls from row to row (NaN only as a suffix).
    bool SortedBy(float LUTElement::*key) const { return key == &LUTElement::Time ? _timeSorted : _distanceSorted; }

    // For the scene reader: fill these rows, then call Recheck.
    Rows& StoredRows() { return _rows; }
    void Recheck();

    friend bool operator==(const LUTTable& a, const LUTTable& b) { return a._rows == b._rows; }
    friend bool operator==(const LUTTable& a, const Rows& b) { return a._rows == b; }

private:
    // `next` may follow `previous` in a table the binary search can read.
    static bool Follows(float previous, float next) {
        if (std::isnan(previous)) return std::isnan(next);
        return std::isnan(next) || next >= previous;
    }

    Rows _rows;
    bool _timeSorted = true;
    bool _distanceSorted = true;
};

}  // namespace Tarvex::TrackBuilder
