#pragma once
// The hoop at the end of the track, and the board explosion.
//
// The first time the character ("Player") enters the hoop's trigger volume, the hoop's own
// collider is switched off and onHoopReached is raised; the hoop re-arms when it starts.
// ExplodeBoard schedules, one second of real time later (a pause does not hold it back), the swap
// of the intact board for its pieces, which then fly apart under physics. The wait is a delayed
// call of the tween manager: killing every tween before it fires cancels it.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/data/Signal.h"
#include "engine/physics/Rigidbody.h"

class HoopController : public Engine::Script<HoopController> {
public:
    void OnTriggerEnter(Engine::Collider& other) override;
    // For breakBoard.
    void ExplodeBoard();

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v.Field("onHoopReached", onHoopReached, Engine::FieldFlag::Required);
        v.Field("fullBoard", fullBoard, Engine::FieldFlag::Required);
        v.Field("boardPiecesParent", boardPiecesParent, Engine::FieldFlag::Required);
        v.Field("boardPieces", boardPieces);
        v.Handler("ExplodeBoard", &HoopController::ExplodeBoard);
    }

protected:
    void Start() override;

private:
    void BreakBoard();

    Engine::AssetRef<Engine::Signal> onHoopReached;
    Engine::Handle<Engine::GameObject> fullBoard;
    Engine::Handle<Engine::GameObject> boardPiecesParent;
    std::vector<Engine::Handle<Engine::Rigidbody>> boardPieces;
    bool _endLevelReached = false;
};
