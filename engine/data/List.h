/*
 * Holds a vector as an asset: indexed access, for writing as well as reading, goes through At, and
 * searches run front to back comparing with ==. Reflect exposes the items as a field and registers
 * Add and Clear as handlers.
 */
#pragma once
// Ordered list assets with checked indexed reads (IndexError outside the list).
#include <algorithm>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Errors.h"
#include "engine/core/Object.h"

namespace Engine {

class GameObject;

template <class T>
class ListAsset : public Asset {
public:
    int Count() const { return static_cast<int>(items.size()); }
    const T& Get(int index) const { return At(items, index); }
    const T& operator[](int index) const { return Get(index); }
    // Replaces an existing item and cannot grow the list: with three items, index 3 is an
    // IndexError.
    void Set(int index, const T& value) { At(items, index) = value; }
    void Add(const T& value) { items.push_back(value); }
    // Removes the first equal item; false when there is none.
    bool Remove(const T& value) {
        auto found = std::find(items.begin(), items.end(), value);
        if (found == items.end()) return false;
        // Later items move down by one and keep their order: removing 7 from 5, 7, 7 leaves 5, 7.
        items.erase(found);
        return true;
    }
    bool Contains(const T& value) const { return std::find(items.begin(), items.end(), value) != items.end(); }
    int IndexOf(const T& value) const {
        auto found = std::find(items.begin(), items.end(), value);
        return found == items.end() ? -1 : static_cast<int>(found - items.begin());
    }
    void Clear() { items.clear(); }

    template <class V>
    void Reflect(V& v) {
        v.Field("items", items);
        v.Handler("Add", &ListAsset::Add);
        v.Handler("Clear", &ListAsset::Clear);
    }

    std::vector<T> items;
};

class ObjectList : public ListAsset<Handle<GameObject>> {};
class IntList : public ListAsset<int> {};

}  // namespace Engine
