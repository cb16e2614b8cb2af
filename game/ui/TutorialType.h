#pragma once
// One tutorial hint as designers author it: a looping sequence of frames, how long each stays (in
// thirtieths of a second: 15 is half a second) and one line of text. A data asset shared by every
// manager that shows it: the frame counter lives here, so two managers showing one hint at the
// same time advance one common counter.
//
// Content: at least one sprite and at least as many times as sprites; a frame without its time
// throws IndexError where it is needed.
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Sprite.h"

class TutorialType : public Engine::Asset {
public:
    // Advances to the next frame (after the last, the first again) and gives its sprite, its time
    // in seconds and the hint's text.
    void GetSprite(Engine::Sprite*& sprite, float& time, std::string& text);
    // The next GetSprite gives the first frame.
    void Reset() { index = -1; }
    int Index() const { return index; }

    template <class V>
    void Reflect(V& v) {
        v.Field("sprites", sprites, Engine::FieldFlag::Required);
        v.Field("times", times, Engine::FieldFlag::Required);
        v.Field("text", text);
    }

    std::vector<Engine::AssetRef<Engine::Sprite>> sprites;
    std::vector<float> times;  // thirtieths of a second, one per sprite
    std::string text;          // the same for every frame

private:
    int index = -1;  // the frame given last; -1: the next one is the first
};
