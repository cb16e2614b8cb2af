#include "engine/ui/RegisterUiTypes.h"

#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

namespace Engine {

void RegisterUiTypes(TypeRegistry& registry) {
    registry.Component<RectTransform>("RectTransform");
    registry.Component<Canvas>("Canvas");
    registry.Component<Image>("Image");
    registry.Component<Button>("Button");
    registry.Component<Text>("Text");
    registry.Asset<Sprite>("Sprite");
    registry.Asset<Font>("Font");
}

}  // namespace Engine
