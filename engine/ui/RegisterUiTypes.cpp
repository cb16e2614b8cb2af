/*
 * Binds the type names used in scene data to the interface's classes, and gives the file-backed
 * assets a loading step that resolves their paths.
 */
#include "engine/ui/RegisterUiTypes.h"

#include "engine/render/TextureFile.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

namespace Engine {

void RegisterUiTypes(TypeRegistry& registry, const std::filesystem::path& contentRoot) {
    registry.Component<RectTransform>("RectTransform");
    registry.Component<Canvas>("Canvas");
    registry.Component<Image>("Image");
    registry.Component<Button>("Button");
    registry.Component<Text>("Text");
    // The lambdas copy contentRoot, so they do not depend on the caller's path outliving this
    // call.
    registry.Asset<TextureFile>("Texture2D",
                                [contentRoot](TextureFile& texture) { texture.Load(contentRoot.string()); });
    registry.Asset<Sprite>("Sprite");
    registry.Asset<Font>("Font", [contentRoot](Font& font) {
        // The joined path is written back to the font, since Load() reads from font.path; absolute
        // paths stay as they are.
        if (std::filesystem::path(font.path).is_relative()) font.path = (contentRoot / font.path).string();
        font.Load();
    });
}

}  // namespace Engine
