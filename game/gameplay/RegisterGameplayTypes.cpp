#include "game/gameplay/RegisterGameplayTypes.h"

#include "engine/scene/TypeRegistry.h"
#include "game/gameplay/BoardNumberController.h"
#include "game/gameplay/CounterBehavior.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/GapController.h"
#include "game/gameplay/HoopController.h"
#include "game/gameplay/HoopRingController.h"
#include "game/gameplay/InputController.h"
#include "game/gameplay/Item.h"
#include "game/gameplay/ItemManager.h"
#include "game/gameplay/Obstacle.h"
#include "game/gameplay/ObstacleHorizontalAnimator.h"
#include "game/gameplay/ObstacleRotatingAnimator.h"
#include "game/gameplay/ObstacleVerticalAnimator.h"
#include "game/gameplay/PlayerGroundDetection.h"
#include "game/gameplay/PlayerItemCollector.h"
#include "game/gameplay/PlayerJump.h"
#include "game/gameplay/PropsAnimator.h"

void RegisterGameplayTypes(Engine::TypeRegistry& registry) {
    registry.Component<GameManager>("GameManager");
    registry.Component<InputController>("InputController");
    registry.Component<PlayerJump>("PlayerJump");
    registry.Component<PlayerGroundDetection>("PlayerGroundDetection");
    registry.Component<Item>("Item");
    registry.Component<ItemManager>("ItemManager");
    registry.Component<PlayerItemCollector>("PlayerItemCollector");
    registry.Component<CounterBehavior>("CounterBehavior");
    registry.Component<PropsAnimator>("PropsAnimator");
    registry.Component<Obstacle>("Obstacle");
    registry.Component<GapController>("GapController");
    registry.Component<ObstacleHorizontalAnimator>("ObstacleHorizontalAnimator");
    registry.Component<ObstacleVerticalAnimator>("ObstacleVerticalAnimator");
    registry.Component<ObstacleRotatingAnimator>("ObstacleRotatingAnimator");
    registry.Component<HoopController>("HoopController");
    registry.Component<HoopRingController>("HoopRingController");
    registry.Component<BoardNumberController>("BoardNumberController");
}
