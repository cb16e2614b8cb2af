#pragma once
// A scene's name as scene data holds it; reads as that name.
#include <string>

namespace Tarvex::Utility {

class SceneField {
public:
    std::string sceneName;

    operator std::string() const { return sceneName; }

    template <class V>
    void Reflect(V& v) {
        v.Field("sceneName", sceneName);
    }
};

}  // namespace Tarvex::Utility
