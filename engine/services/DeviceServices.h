#pragma once
// Installs the device services of a game run into its world, all keeping their files in
// `dataDirectory` (see ResolveDataDirectory):
//   Settings   stored settings, settings.db
//   Haptics    DesktopHaptics (an Android backend is not built yet)
//   Analytics  initialised, appending to analytics-outbox.jsonl
// Audio lives in engine/audio and is added beside these (world.AddSystem<Audio>(world.log())).
#include <filesystem>

namespace Engine {

class World;

void AddDeviceServices(World& world, const std::filesystem::path& dataDirectory);

}  // namespace Engine
