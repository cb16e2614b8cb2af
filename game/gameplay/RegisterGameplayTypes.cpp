/*
 * Maps the names that scene data uses to the C++ gameplay types, in one run of calls on the
 * registry it is handed. It keeps no state of its own: whatever is recorded lives in that
 * registry. A new type needs its header included here and a line in the function below.
 */
#include "game/gameplay/RegisterGameplayTypes.h"

#include "engine/scene/TypeRegistry.h"
#include "game/gameplay/AutoRotator.h"
#include "game/gameplay/BoardNumberController.h"
#include "game/gameplay/CounterBehavior.h"
#include "game/gameplay/DecorScatter.h"
#include "game/gameplay/DecorSet.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/GapController.h"
#include "game/gameplay/HoopController.h"
#include "game/gameplay/HoopRingController.h"
#include "game/gameplay/InputController.h"
#include "game/gameplay/Item.h"
#include "game/gameplay/ItemManager.h"
#include "game/gameplay/ItemStack.h"
#include "game/gameplay/MaterialFloatPropertySetter.h"
#include "game/gameplay/MaterialIntPropertySetter.h"
#include "game/gameplay/Obstacle.h"
#include "game/gameplay/ObstacleHorizontalAnimator.h"
#include "game/gameplay/ObstacleRotatingAnimator.h"
#include "game/gameplay/ObstacleVerticalAnimator.h"
#include "game/gameplay/PingPongMover.h"
#include "game/gameplay/PlayerGroundDetection.h"
#include "game/gameplay/PlayerItemCollector.h"
#include "game/gameplay/PlayerJump.h"
#include "game/gameplay/PropsAnimator.h"
#include "game/gameplay/RigidbodyVelocityLimiter.h"
#include "game/gameplay/RunnerSafetyNet.h"
#include "game/gameplay/ShaderAnimator.h"
#include "game/gameplay/SwipeDetector.h"
#include "game/gameplay/Trajectory.h"

// The string, not the C++ name, is the link to stored data: a class can be renamed while its
// string stays, but changing a string cuts off scenes that use the old one.
void RegisterGameplayTypes(Engine::TypeRegistry& registry) {
    registry.Component<GameManager>("GameManager");
    registry.Component<InputController>("InputController");
    registry.Component<PlayerJump>("PlayerJump");
    registry.Component<PlayerGroundDetection>("PlayerGroundDetection");
    registry.Component<Item>("Item");
    registry.Component<ItemManager>("ItemManager");
    registry.Component<ItemStack>("ItemStack");
    registry.Component<PlayerItemCollector>("PlayerItemCollector");
    registry.Component<CounterBehavior>("CounterBehavior");
    registry.Component<PropsAnimator>("PropsAnimator");
    registry.Component<Obstacle>("Obstacle");
    registry.Component<GapController>("GapController");
    registry.Component<RunnerSafetyNet>("RunnerSafetyNet");
    // The shared base ObstacleBarAnimator has no line of its own, since its pure virtual TweenBar
    // means it cannot be instantiated. Its AnimationLength, Interval and KillTween reach scene
    // data through the two bar animators, whose Reflect calls the base's.
    registry.Component<ObstacleHorizontalAnimator>("ObstacleHorizontalAnimator");
    registry.Component<ObstacleVerticalAnimator>("ObstacleVerticalAnimator");
    registry.Component<ObstacleRotatingAnimator>("ObstacleRotatingAnimator");
    registry.Component<HoopController>("HoopController");
    registry.Component<HoopRingController>("HoopRingController");
    registry.Component<BoardNumberController>("BoardNumberController");
    // Previews, ambient motion, material effects, touch helpers and side decor.
    registry.Component<Trajectory>("Trajectory");
    registry.Component<RigidbodyVelocityLimiter>("RigidbodyVelocityLimiter");
    registry.Component<PingPongMover>("PingPongMover");
    registry.Component<AutoRotator>("AutoRotator");
    // The ShaderParamFloat entries are plain records read through this component's shaderParams
    // field, so they are not registered separately.
    registry.Component<ShaderAnimator>("ShaderAnimator");
    registry.Component<MaterialFloatPropertySetter>("MaterialFloatPropertySetter");
    registry.Component<MaterialIntPropertySetter>("MaterialIntPropertySetter");
    registry.Component<SwipeDetector>("SwipeDetector");
    registry.Component<DecorScatter>("DecorScatter");
    // Registered through Asset rather than Component, as shared data and not as behaviour on an
    // object.
    registry.Asset<DecorSet>("DecorSet");
}
