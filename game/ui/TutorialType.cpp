/*
 * Steps the hint's wrapping frame counter and hands out that frame's data.
 */
#include "game/ui/TutorialType.h"

#include "engine/core/Errors.h"

void TutorialType::GetSprite(Engine::Sprite*& sprite, float& time, std::string& hintText) {
    // With 3 sprites the index goes from -1 to 0, 1, 2; the next step makes 3, which wraps to 0.
    ++index;
    if (index > static_cast<int>(sprites.size()) - 1) index = 0;
    sprite = Engine::At(sprites, index).Get();
    time = Engine::At(times, index) / 30.0f;
    hintText = text;
}
