/*
 * Moves indices of shaderParams between a waiting list and a running list. StartTransition puts an
 * index on the running list and enables the component; Update advances each running entry, writes
 * its value to the renderers and retires it when complete.
 */
#include "game/gameplay/ShaderAnimator.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

using namespace Engine;

void ShaderAnimator::Start() {
    paramDisabled.clear();
    // Room for the lists' usual traffic now: a transition started at the goal allocates nothing.
    paramsEnabled.reserve(shaderParams.size());
    paramDisabled.reserve(2 * shaderParams.size());
    for (int i = 0; i < static_cast<int>(shaderParams.size()); ++i) paramDisabled.push_back(i);
    // A list that already has renderers is kept as it is, so one added through AddRenderer before
    // Start also prevents the search.
    if (!meshes.empty()) return;
    // The object's own renderers come twice, which only repeats identical writes.
    std::vector<Renderer*> own;
    gameObject().GetComponents(own);
    for (Renderer* r : own) meshes.emplace_back(r);
    for (Renderer* r : gameObject().GetComponentsInChildren<Renderer>()) meshes.emplace_back(r);
}

void ShaderAnimator::StartTransition(const std::string& paramName) {
    for (int index : paramDisabled) {
        if (shaderParams[index].param != paramName) continue;
        paramsEnabled.push_back(index);
        // Needed because Update switches the component off when it has nothing to run.
        SetEnabled(true);
        return;
    }
}

void ShaderAnimator::AddRenderer(Handle<Renderer> renderer) { meshes.push_back(renderer); }

void ShaderAnimator::Update() {
    if (paramsEnabled.empty()) {
        SetEnabled(false);
        return;
    }
    const float step = world().time().DeltaTime();
    // Walks from the end, so that removing the current entry does not shift those still to be
    // visited.
    for (int k = static_cast<int>(paramsEnabled.size()) - 1; k >= 0; --k) {
        int index = paramsEnabled[k];
        ShaderParamFloat& entry = shaderParams[index];
        entry.Update(step);
        for (int m = static_cast<int>(meshes.size()) - 1; m >= 0; --m)
            meshes[m]->GetMaterial().SetFloat(entry.param, entry.CurrentValue());
        // Checked after the write, so the final value reaches the materials before the entry stops
        // running.
        if (entry.IsCompleted()) {
            paramsEnabled.erase(std::find(paramsEnabled.begin(), paramsEnabled.end(), index));
            paramDisabled.push_back(index);
        }
    }
}
