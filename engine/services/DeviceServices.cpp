/*
 * Fills a world with settings, haptics and analytics. Haptics goes in under its base type, so
 * callers need not know the backend.
 */
#include "engine/services/DeviceServices.h"

#include "engine/core/World.h"
#include "engine/services/Analytics.h"
#include "engine/services/DesktopHaptics.h"
#include "engine/services/Settings.h"

namespace Engine {

void AddDeviceServices(World& world, const std::filesystem::path& dataDirectory) {
    world.AddSystem<Settings>(world.log(), dataDirectory);
    world.SetSystem<Haptics>(std::make_unique<DesktopHaptics>());
    // Without Initialize, Analytics::Instance would stay nullptr.
    world.AddSystem<Analytics>(world.log(), dataDirectory).Initialize();
}

}  // namespace Engine
