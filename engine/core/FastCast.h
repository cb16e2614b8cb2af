#pragma once
// FastCast<T>(object) answers what dynamic_cast<T*>(object) answers, without its cost on every
// call: dynamic_cast walks the class tree and, for each class whose type_info is not the one
// asked for, compares mangled names as strings, so a component look-up that misses is a string
// compare per class. The answer depends only on the object's dynamic type, so each target type
// keeps a small table per thread from the dynamic type's type_info to the offset of the T inside
// it (or "no T"), filled by the first dynamic_cast. A full table falls back to dynamic_cast.
// The table is a cache of facts about types: it changes nothing a program can observe.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

namespace Engine {

namespace Detail {

// One table per pair of target and source type: offsets are measured from a From.
template <class T, class From>
struct CastTable {
    static constexpr int kSlots = 128;  // more than the component types of a game
    static constexpr std::ptrdiff_t kNone = PTRDIFF_MIN;
    struct Slot {
        const std::type_info* type;
        std::ptrdiff_t offset;
    };
    Slot slots[kSlots];

    static int Home(const std::type_info* type) {
        return static_cast<int>((reinterpret_cast<std::uintptr_t>(type) >> 4) & (kSlots - 1));
    }
};

}  // namespace Detail

// T* from a Component* (const T* from a const one), as dynamic_cast would give it.
template <class T, class From>
auto FastCast(From* object) -> std::conditional_t<std::is_const_v<From>, const T, T>* {
    static_assert(std::is_polymorphic_v<From>);
    using Target = std::conditional_t<std::is_const_v<From>, const T, T>;
    if constexpr (std::is_base_of_v<T, From>) {
        return object;
    } else {
        using Table = Detail::CastTable<std::remove_cv_t<T>, std::remove_cv_t<From>>;
        using Bytes = std::conditional_t<std::is_const_v<From>, const char, char>;
        if (!object) return nullptr;
        static thread_local Table table{};  // zeroed: every slot free
        const std::type_info* type = &typeid(*object);
        auto* bytes = reinterpret_cast<Bytes*>(object);
        int home = Table::Home(type);
        for (int probe = 0; probe < Table::kSlots; ++probe) {
            auto& slot = table.slots[(home + probe) & (Table::kSlots - 1)];
            if (slot.type == type)
                return slot.offset == Table::kNone ? nullptr : reinterpret_cast<Target*>(bytes + slot.offset);
            if (slot.type) continue;
            Target* result = dynamic_cast<Target*>(object);
            slot.offset = result ? reinterpret_cast<Bytes*>(result) - bytes : Table::kNone;
            slot.type = type;
            return result;
        }
        return dynamic_cast<Target*>(object);
    }
}

}  // namespace Engine
