#pragma once
// The score board: shows Points in two digit labels, the text labels of its children "Number_1"
// (left) and "Number_2" (right), and raises breakBoard when SetPoints finds that the carried
// count reached the requested one. Points below 10 get a leading "0"; above 99 only the first
// two digits show. The labels are rewritten in the first frame after Points changes, so while
// Points stays at its start value 0 they keep the text the scene gave them.
#include "engine/core/Behaviour.h"
#include "engine/data/Constant.h"
#include "engine/data/SharedVariable.h"
#include "engine/data/Signal.h"
#include "engine/ui/Text.h"

class BoardNumberController : public Engine::Script<BoardNumberController> {
public:
    int Points = 0;

    // Reads the carried count; raises breakBoard when it is at least the requested count (every
    // call that finds it so raises again).
    void SetPoints();
    // The count at which the board breaks (the level's target).
    int RequestedCount() const { return requestedItemsCount->Value(); }

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v.Field("Points", Points);
        v.Field("itemsCollected", itemsCollected, Engine::FieldFlag::Required);
        v.Field("requestedItemsCount", requestedItemsCount, Engine::FieldFlag::Required);
        v.Field("breakBoard", breakBoard, Engine::FieldFlag::Required);
        v.Handler("SetPoints", &BoardNumberController::SetPoints);
    }

protected:
    void Start() override;
    void Update() override;

private:
    Engine::Handle<Engine::Text> DigitLabel(const char* childName) const;
    void WriteDigits();

    Engine::AssetRef<Engine::SharedInt> itemsCollected;
    Engine::AssetRef<Engine::ConstInt> requestedItemsCount;
    Engine::AssetRef<Engine::Signal> breakBoard;
    int _lastPoints = 0;
    Engine::Handle<Engine::Text> _number1;
    Engine::Handle<Engine::Text> _number2;
};
