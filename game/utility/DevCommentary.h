#pragma once
// DevCommentary: a note for level authors on an object, shown by the editor beside the object's
// name. No behaviour in the game.
#include <string>

#include "engine/core/Behaviour.h"

namespace Tarvex::Utility {

class DevCommentary : public Engine::Script<DevCommentary> {
public:
    std::string commentaryText;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v.Field("commentaryText", commentaryText);
    }
};

}  // namespace Tarvex::Utility
