#pragma once
// Registers the game-flow and run components for scene data, under their class names:
// GameManager; InputController, PlayerJump, PlayerGroundDetection; Item, ItemManager,
// PlayerItemCollector, CounterBehavior, PropsAnimator; Obstacle, GapController,
// ObstacleHorizontalAnimator, ObstacleVerticalAnimator, ObstacleRotatingAnimator; HoopController,
// HoopRingController, BoardNumberController. (BaseGameManager is only a base; the camera and
// character components register through RegisterPresentationTypes.)
namespace Engine {
class TypeRegistry;
}

void RegisterGameplayTypes(Engine::TypeRegistry& registry);
